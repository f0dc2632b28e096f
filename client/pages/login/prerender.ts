import type { BootFormVariant } from '@/core/boot/boot-form'
import { ElConfigProvider, ID_INJECTION_KEY, ZINDEX_INJECTION_KEY } from 'element-plus/es'
import zhCn from 'element-plus/es/locale/lang/zh-cn'
import { createPinia } from 'pinia'
import { createSSRApp, h } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import { renderToString } from 'vue/server-renderer'
import { LoginType } from '@/core/api/login'
import { BOOT_FORM_VARIANTS } from '@/core/boot/boot-form'
import { LOGIN_TYPE_STORAGE_KEY } from '@/core/constants/storage-keys'
import LoginPage from './index.vue'

const loginTypeOf: Record<BootFormVariant['form'], LoginType> = { email: LoginType.EMAIL, pwd: LoginType.PWD }

/**
 * The sign-in page's first render for one variant, as the application draws it in a fresh window.
 * Runs at build time on the server renderer, in a document-like global scope.
 */
async function renderVariant({ desktop, form }: BootFormVariant): Promise<string> {
  localStorage.clear()
  localStorage.setItem(LOGIN_TYPE_STORAGE_KEY, String(loginTypeOf[form]))
  // Only its presence matters to the first render: it decides the window buttons.
  window.__LUMIVALE_HOST__ = desktop
    ? { label: 'login', invoke: async () => null, listen: async () => () => {}, emit: async () => {}, emitTo: async () => {} }
    : undefined
  const app = createSSRApp({ render: () => h(ElConfigProvider, { locale: zhCn }, () => h(LoginPage)) })
  app.use(createPinia())
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: LoginPage }] })
  app.use(router)
  app.provide(ID_INJECTION_KEY, { prefix: 0, current: 0 })
  app.provide(ZINDEX_INJECTION_KEY, { current: 0 })
  await router.push('/login')
  return renderToString(app)
}

/** Every variant's markup, by its template id. */
export async function renderBootForms(): Promise<Record<string, string>> {
  const forms: Record<string, string> = {}
  for (const variant of BOOT_FORM_VARIANTS)
    forms[variant.templateId] = await renderVariant(variant)
  return forms
}
