import { createPinia } from 'pinia'
import { createApp } from 'vue'
import { createAppRouter } from '@/core/router'
import App from './App.vue'

createApp(App)
  .use(createPinia())
  .use(createAppRouter())
  .mount('#app')
