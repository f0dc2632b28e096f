import type { NavigationGuardReturn, RouteLocationNormalized, Router } from 'vue-router'
import { useSettingStore } from '../setting/store'
import { useUserStore } from '../user/store'
import { closeOpenOverlay } from './overlay'
import { pageTransitionName } from './page-transition'
import { isSignInRoute, isUnder } from './routes'

export interface WindowSwitcher {
  /** This window's label. */
  label: () => string | undefined
  ensureLoginWindow: () => Promise<void>
  switchToMainWindow: () => Promise<void>
  openSettingWindow: (url: string) => Promise<unknown>
}

export interface GuardContext {
  isDesktopHost: () => boolean
  /** Whether the chat page has a conversation open (transitions treat some tabs by it). */
  isOpenContact?: () => boolean
  windows: WindowSwitcher
}

type Route = RouteLocationNormalized

export class GoodsDetailError extends Error {
  constructor() {
    super('请使用「岚讯」查看商品详情')
    this.name = 'GoodsDetailError'
  }
}

function overlayAndPathGuard(to: Route, from: Route): NavigationGuardReturn {
  if (closeOpenOverlay() && to.path.toLowerCase() !== '/login')
    return false
  const setting = useSettingStore()
  if (setting.isWeb && !setting.isMobileSize && to.path.toLowerCase() === '/setting')
    return '/setting/notification'
  // The popup window itself opens at /msg: the first navigation of a document comes from no route.
  const fromRoute = from.matched.length > 0
  if (fromRoute && isUnder(to.path, '/msg') && !isUnder(from.path, '/msg') && to.query.dis === undefined)
    return false
  if (to.path.toLowerCase().startsWith('/goods/detail') && to.query.dis === undefined)
    return new GoodsDetailError()
  return undefined
}

async function desktopGuard(to: Route, from: Route, windows: WindowSwitcher): Promise<NavigationGuardReturn> {
  const user = useUserStore()
  if (!user.isLogin) {
    await windows.ensureLoginWindow()
    return isSignInRoute(to.fullPath) ? undefined : '/login'
  }
  if (isSignInRoute(to.fullPath))
    return undefined
  if (isSignInRoute(from.fullPath)) {
    await windows.switchToMainWindow()
    if (windows.label() === 'login')
      return false
  }
  if (isUnder(to.path, '/extend') && !isUnder(from.path, '/extend') && useSettingStore().extendOpenInNewWindow)
    return false
  if (to.path.toLowerCase() === '/setting') {
    await windows.openSettingWindow('/desktop/setting')
    if (windows.label() !== 'setting')
      return false
  }
  return undefined
}

function browserGuard(to: Route, from: Route): NavigationGuardReturn {
  if (isUnder(to.path, '/msgbox') || isUnder(to.path, '/desktop'))
    return from.fullPath !== to.fullPath ? from.fullPath : '/'
  if (isUnder(to.path, '/extend') && !isUnder(from.path, '/extend')) {
    window.open(to.fullPath, '_blank')
    return false
  }
  const user = useUserStore()
  if (!user.isLogin) {
    if (isSignInRoute(to.fullPath))
      return undefined
    user.showLoginPageType = 'login'
    return '/login'
  }
  if (to.path.toLowerCase() === '/login')
    return from.path.toLowerCase() !== '/login' && from.matched.length > 0 ? from.fullPath : '/'
  return undefined
}

/** The guards in their order: transition, overlays and special paths, then the window or browser rules. */
export function installGuards(router: Router, context: GuardContext): void {
  router.beforeEach((to, from) => {
    to.meta.transition = pageTransitionName(to.path, from.path, context.isOpenContact?.() ?? false)
    const early = overlayAndPathGuard(to, from)
    if (early !== undefined)
      return early
    return context.isDesktopHost() ? desktopGuard(to, from, context.windows) : browserGuard(to, from)
  })
}
