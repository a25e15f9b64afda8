import { createApp } from 'vue'
// App comes before Element Plus's style sheet so that its rules lead the built CSS.
import App from './App.vue'
import ElementPlus from 'element-plus'
import 'element-plus/dist/index.css'
import { elementLocale, pageLanguage } from './texts.js'

// The document's language is the user's, so the engine draws the glyphs of that language
// (Chinese, Japanese and Korean share code points but not glyph forms).
const language = pageLanguage()
document.documentElement.lang = language
const locale = elementLocale(language)

const app = createApp(App)
if (locale) app.use(ElementPlus, { locale })
else app.use(ElementPlus)
app.mount('#app')
