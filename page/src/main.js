import { createApp } from 'vue'
// App comes before Element Plus's style sheet so that its rules lead the built CSS.
import App from './App.vue'
import ElementPlus from 'element-plus'
import 'element-plus/dist/index.css'

const app = createApp(App)
app.use(ElementPlus)
app.mount('#app')
