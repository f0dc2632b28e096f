import { createPinia } from 'pinia'
import { createApp } from 'vue'
import { createAppRouter } from '@/core/router'
import App from './App.vue'
import 'virtual:uno.css'
import './core/theme/base.css'

createApp(App)
  .use(createPinia())
  .use(createAppRouter())
  .mount('#app')
