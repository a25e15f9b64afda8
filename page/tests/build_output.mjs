// Checks on the built files themselves: the start page's head, the style
// sheet's order and the page script's import of the runtime chunk.
import { expectEqual, expectTrue } from './browser_harness.mjs'

const SCOPED_SELECTORS = [
  '.main-window', '.content', '.interfaces-section', '.header', '.header h2', '.button-group',
  '.interfaces-container', '.interface-card', '.interface-card.ipv6-card', '.interface-header',
  '.interface-name', '.interface-details', '.detail-row', '.label', '.value', '.modal-body p',
  '.modal-body ul', '.modal-body li',
]
const DARK_SELECTORS = ['.main-window', '.interface-card', '.interface-name', '.label', '.value', '.header h2']

function assetNamed(assets, pattern) {
  const keys = [...assets.keys()].filter((k) => pattern.test(k))
  expectEqual(keys.length, 1, `files matching ${pattern}`)
  return keys[0]
}

export function buildOutputChecks(assets) {
  const script = assetNamed(assets, /^\/assets\/index-[\w-]{8}\.js$/)
  const runtime = assetNamed(assets, /^\/assets\/vue-[\w-]{8}\.js$/)
  const sheet = assetNamed(assets, /^\/assets\/index-[\w-]{8}\.css$/)
  const css = assets.get(sheet).toString('utf8')

  return {
    // Runs in the page: the head as the browser parsed it.
    headShape: () =>
      [...document.head.children].map((el) => [el.tagName.toLowerCase(),
        ...['charset', 'rel', 'type', 'name', 'content', 'href', 'src', 'crossorigin']
          .filter((a) => el.hasAttribute(a)).map((a) => `${a}=${el.getAttribute(a)}`)]),

    expectedHead: [
      ['meta', 'charset=UTF-8'],
      ['link', 'rel=icon', 'type=image/svg+xml', 'href=/page-icon.svg'],
      ['meta', 'name=viewport', 'content=width=device-width, initial-scale=1.0'],
      ['title'],
      ['style'],
      ['script', 'type=module', `src=${script}`, 'crossorigin='],
      ['link', 'rel=modulepreload', `href=${runtime}`, 'crossorigin='],
      ['link', 'rel=stylesheet', `href=${sheet}`, 'crossorigin='],
    ],

    checkScriptImportsRuntime() {
      const imports = [...assets.get(script).toString('utf8').matchAll(/from\s*"([^"]+)"/g)].map((m) => m[1])
      expectEqual([...new Set(imports)], ['./' + runtime.split('/').pop()], 'page script imports')
    },

    checkStyleSheetOrder() {
      expectTrue(css.startsWith('@charset "UTF-8";'), 'style sheet must begin with @charset "UTF-8";')
      const scope = /\[data-v-[0-9a-f]+\]/g
      const appPart = css.slice('@charset "UTF-8";'.length, css.indexOf(':root'))
      const [plain, dark] = appPart.split('@media(prefers-color-scheme:dark)')
      const selectors = (text) => [...text.matchAll(/([^{}]+)\{[^{}]*\}/g)].map((m) => m[1].replace(scope, ''))
      expectEqual(selectors(plain), SCOPED_SELECTORS, 'scoped rules in order')
      expectEqual(selectors(dark), DARK_SELECTORS, 'dark-scheme rules in order')
      // Element Plus's light sheet follows, with its default variables and without its dark set.
      for (const needle of ['--el-color-primary:#409eff', '--el-bg-color:#ffffff', '--el-text-color-primary:#303133',
        '.el-card{', '.el-dialog{', '.el-button{', '.el-tag{']) {
        expectTrue(css.includes(needle), `style sheet lacks ${needle}`)
      }
      expectTrue(!css.includes('html.dark'), 'style sheet holds the dark-theme variable set')
      expectTrue(!/url\((?!["']?(data:|#))/.test(css), 'style sheet loads a file')
    },
  }
}
