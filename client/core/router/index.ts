import type { RouterHistory } from 'vue-router'
import type { GuardContext } from './guards'
import { createRouter, createWebHistory } from 'vue-router'
import { hostLabel, isDesktopHost } from '@/desktop/host'
import { useSettingWindow } from '@/desktop/window/setting-window'
import { ensureLoginWindow, switchToMainWindow } from '@/desktop/window/window-manager'
import { useSettingStore } from '../setting/store'
import { setAppRouter } from './current'
import { installGuards } from './guards'
import { routes } from './routes'

const hostGuardContext: GuardContext = {
  isDesktopHost,
  windows: {
    label: hostLabel,
    ensureLoginWindow: () => ensureLoginWindow({ shadow: useSettingStore().openShadow }),
    switchToMainWindow: () => switchToMainWindow({ shadow: useSettingStore().openShadow }),
    openSettingWindow: url => useSettingWindow().open({ url }),
  },
}

/** Route matching ignores letter case and a trailing slash (vue-router's defaults, kept on purpose). */
export function createAppRouter(history: RouterHistory = createWebHistory(), context: GuardContext = hostGuardContext) {
  const router = createRouter({ history, routes, sensitive: false, strict: false })
  installGuards(router, context)
  setAppRouter(router)
  return router
}

export { routes }
