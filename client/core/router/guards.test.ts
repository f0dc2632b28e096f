import type { GuardContext } from './guards'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { useSettingStore } from '../setting/store'
import { useUserStore } from '../user/store'
import { GoodsDetailError, installGuards } from './guards'
import { pageTransitionName } from './page-transition'

const any = { template: '<div />' }

/** A router over every path with the guards installed, starting at `from`. */
async function routerFrom(from: string, context: GuardContext) {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: any }] })
  await router.push(from)
  installGuards(router, context)
  return router
}

function desktopWindows(label: string) {
  return {
    label: () => label,
    ensureLoginWindow: vi.fn(async () => {}),
    switchToMainWindow: vi.fn(async () => {}),
    openSettingWindow: vi.fn(async () => true),
  }
}

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  document.body.innerHTML = ''
})

describe('route guards', () => {
  it.each([
    // platform, signed in, window, from, to, where it ends
    ['desktop', false, 'main', '/friend', '/', '/login'],
    ['desktop', false, 'login', '/login', '/oauth/callback?code=1', '/oauth/callback'],
    ['desktop', true, 'login', '/login', '/', '/login'],
    ['desktop', true, 'main', '/friend', '/setting', '/friend'],
    ['desktop', true, 'setting', '/desktop/setting', '/setting', '/setting'],
    ['desktop', true, 'main', '/', '/extend/x', '/'],
    ['desktop', true, 'main', '/', '/login', '/login'],
    ['browser', false, '', '/login', '/friend', '/login'],
    ['browser', false, '', '/login', '/oauth/callback', '/oauth/callback'],
    ['browser', true, '', '/friend', '/login', '/friend'],
    ['browser', true, '', '/friend', '/desktop/setting', '/friend'],
    ['browser', true, '', '/friend', '/msgbox', '/friend'],
    ['browser', true, '', '/', '/msg', '/'],
    ['browser', true, '', '/', '/msg?dis=1', '/msg'],
  ])('%s, signed in %s, window "%s": %s → %s ends at %s', async (platform, signedIn, label, from, to, end) => {
    const user = useUserStore()
    user.isLogin = signedIn
    user.token = signedIn ? 't' : ''
    const windows = desktopWindows(label)
    const router = await routerFrom(from, { isDesktopHost: () => platform === 'desktop', windows })

    await router.push(to).catch(() => {})

    expect(router.currentRoute.value.path).toBe(end)
  })

  it('desktop windows switch: signed out builds sign-in, leaving sign-in signed in builds main', async () => {
    const user = useUserStore()
    const windows = desktopWindows('login')
    const router = await routerFrom('/login', { isDesktopHost: () => true, windows })
    await router.push('/friend')
    expect(windows.ensureLoginWindow).toHaveBeenCalledOnce()

    user.isLogin = true
    await router.push('/')
    expect(windows.switchToMainWindow).toHaveBeenCalledOnce()
  })

  it('/setting in the main window opens the settings window at /desktop/setting', async () => {
    useUserStore().isLogin = true
    const windows = desktopWindows('main')
    const router = await routerFrom('/', { isDesktopHost: () => true, windows })
    await router.push('/setting')
    expect(windows.openSettingWindow).toHaveBeenCalledWith('/desktop/setting')
  })

  it.each([
    [false, '/setting/notification'],
    [true, '/setting'],
  ])('browser, narrow %s: /setting ends at %s', async (narrow, end) => {
    useUserStore().isLogin = true
    useSettingStore().isMobileSize = narrow
    const router = await routerFrom('/', { isDesktopHost: () => false, windows: desktopWindows('') })
    await router.push('/setting')
    expect(router.currentRoute.value.path).toBe(end)
  })

  it('signed out in a browser turns sign-in to its form', async () => {
    const user = useUserStore()
    user.showLoginPageType = 'register'
    const router = await routerFrom('/login', { isDesktopHost: () => false, windows: desktopWindows('') })
    await router.push('/friend')
    expect(user.showLoginPageType).toBe('login')
  })

  it('a document opening at /msg is let in', async () => {
    useUserStore().isLogin = true
    const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: any }] })
    installGuards(router, { isDesktopHost: () => true, windows: desktopWindows('msgbox') })
    await router.push('/msg')
    expect(router.currentRoute.value.path).toBe('/msg')
  })

  it('/goods/detail is refused with its text', async () => {
    useUserStore().isLogin = true
    const router = await routerFrom('/', { isDesktopHost: () => false, windows: desktopWindows('') })
    const failure = await router.push('/goods/detail/1').catch(error => error)
    expect(failure).toBeInstanceOf(GoodsDetailError)
    expect(failure.message).toBe('请使用「岚讯」查看商品详情')
  })

  it('an open dialog is closed by a navigation, and the route stays', async () => {
    useUserStore().isLogin = true
    const router = await routerFrom('/', { isDesktopHost: () => false, windows: desktopWindows('') })
    document.body.innerHTML = '<div class="el-overlay"><div class="el-dialog"><button class="el-dialog__headerbtn"></button></div></div>'
    const close = vi.fn()
    document.querySelector('button')!.addEventListener('click', close)

    await router.push('/friend')

    expect(close).toHaveBeenCalledOnce()
    expect(router.currentRoute.value.path).toBe('/')
  })
})

describe('page transitions', () => {
  it.each([
    ['/', '/friend', true, 'page-fade-in'],
    ['/', '/friend', false, 'page-slide-left'],
    ['/', '/user', false, 'page-fade-in'],
    ['/', '/user/safe', false, 'page-slide-left'],
    ['/user/safe', '/', false, 'page-slide-right'],
    ['/friend', '/ai', false, 'page-slide-left'],
    ['/friend', '/setting', false, 'page-slide-left'],
    ['/friend', '/setting', true, 'page-slide-left'],
    ['/setting/system', '/setting', false, 'page-slide-right'],
    ['/setting', '/login', false, 'page-slide-left'],
  ])('%s → %s (conversation open: %s) is %s', (from, to, open, name) => {
    expect(pageTransitionName(to, from, open)).toBe(name)
  })
})
