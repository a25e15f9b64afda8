// The page's texts: one catalog per language (catalogs/<BCP 47 tag>.json at the project's root,
// shared with the native side), bundled into the script. The host says which language the user
// reads; a page without the host, or with a language it has no catalog for, speaks Simplified
// Chinese, the program's first language.
import { HOST_GLOBAL } from './host_bridge.js'
import en from 'element-plus/es/locale/lang/en.mjs'

const files = import.meta.glob('../../catalogs/*.json', { eager: true, import: 'default' })

export const catalogs = Object.fromEntries(
  Object.entries(files).map(([path, texts]) => [path.slice(path.lastIndexOf('/') + 1, -5), texts]),
)

export const FIRST_LANGUAGE = 'zh-CN'

// The language the host chose, when the page has a catalog for it.
export function pageLanguage() {
  const language = globalThis[HOST_GLOBAL]?.language
  return typeof language === 'string' && Object.hasOwn(catalogs, language)
    ? language
    : FIRST_LANGUAGE
}

// Element Plus's own text on the page (the About dialog's close button, for screen readers) in
// `language`. Nothing for Simplified Chinese, whose page has Element Plus as it has always been.
export function elementLocale(language) {
  if (language === FIRST_LANGUAGE) return undefined
  return {
    name: language,
    el: { ...en.el, dialog: { ...en.el.dialog, close: catalogs[language]['about.closeLabel'] } },
  }
}

// The texts of `language`, by key.
export function textsFor(language) {
  return catalogs[language]
}
