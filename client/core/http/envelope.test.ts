import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { setAppRouter } from '../router/current'
import { provideUserSession } from '../user/session-provider'
import { useUserStore } from '../user/store'
import { checkEnvelope } from './envelope'
import { resetSignOutGuard } from './session-guard'
import * as toast from './toast'

vi.mock('./toast', () => ({
  showErrorToast: vi.fn(),
  replaceErrorToasts: vi.fn(),
  closeAllToasts: vi.fn(),
}))

async function routerAt(path: string) {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: {} }] })
  await router.push(path)
  setAppRouter(router)
  return router
}

function signedIn() {
  const user = useUserStore()
  user.token = 'tok'
  user.isLogin = true
  user.userInfo = { ...user.userInfo, id: '7' }
  return user
}

const long = (n: number) => '错'.repeat(n)

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  provideUserSession()
  resetSignOutGuard()
  vi.clearAllMocks()
})

describe('envelope check', () => {
  it.each([
    ['success', { code: 20000, message: 'ok' }, true, undefined],
    ['a code not in the table', { code: 20010, message: 'whatever' }, true, undefined],
    ['a short service message', { code: 40003, message: 'x' }, false, 'x'],
    ['a message of exactly 50 characters', { code: 40003, message: long(50) }, false, long(50)],
    ['a message of 51 characters: the code\'s own message', { code: 40003, message: long(51) }, false, '参数错误'],
    ['a failure with an empty message', { code: 40005, message: '' }, false, ''],
  ])('%s', (_case, envelope, good, shown) => {
    expect(checkEnvelope(envelope)).toBe(good)
    if (shown === undefined)
      expect(toast.replaceErrorToasts).not.toHaveBeenCalled()
    else
      expect(toast.replaceErrorToasts).toHaveBeenCalledWith(shown)
  })

  it('a disabled account shows its own text', () => {
    expect(checkEnvelope({ code: 40008, message: 'banned' })).toBe(false)
    expect(toast.showErrorToast).toHaveBeenCalledWith('账号被禁用，请联系管理员！')
    expect(toast.replaceErrorToasts).not.toHaveBeenCalled()
  })

  it('shows nothing when toasts are off', () => {
    expect(checkEnvelope({ code: 40003, message: 'x' }, false)).toBe(false)
    expect(checkEnvelope({ code: 40008, message: 'x' }, false)).toBe(false)
    expect(toast.replaceErrorToasts).not.toHaveBeenCalled()
    expect(toast.showErrorToast).not.toHaveBeenCalled()
  })
})

describe('token failures', () => {
  it.each([40002, 40007, 40009])('code %i closes every toast, clears the session and replaces the route with /login', async (code) => {
    const router = await routerAt('/friend')
    const user = signedIn()
    const before = router.options.history.state.position

    expect(checkEnvelope({ code, message: long(60) })).toBe(false)
    await vi.waitFor(() => expect(router.currentRoute.value.path).toBe('/login'))

    expect(toast.closeAllToasts).toHaveBeenCalled()
    expect(toast.replaceErrorToasts).not.toHaveBeenCalled()
    expect([user.token, user.isLogin, user.userInfo.id]).toEqual(['', false, ''])
    expect(localStorage.getItem('user:token')).toBe('')
    expect(router.options.history.state.position).toBe(before)
  })

  it('a burst in the main window clears at most twice and navigates for each', async () => {
    const router = await routerAt('/')
    const user = signedIn()
    const clear = vi.spyOn(user, 'clearUserStore')
    const replace = vi.spyOn(router, 'replace')

    checkEnvelope({ code: 40002, message: '' })
    checkEnvelope({ code: 40002, message: '' })

    expect(clear.mock.calls.length).toBeLessThanOrEqual(2)
    expect(replace.mock.calls).toEqual([['/login'], ['/login']])
  })

  it('the message popup signs out once and stays', async () => {
    const router = await routerAt('/msg')
    const user = signedIn()
    const clear = vi.spyOn(user, 'clearUserStore')
    const replace = vi.spyOn(router, 'replace')

    checkEnvelope({ code: 40002, message: '' })
    checkEnvelope({ code: 40007, message: '' })

    expect(clear).toHaveBeenCalledTimes(1)
    expect(replace).not.toHaveBeenCalled()
    expect(user.isLogin).toBe(false)
  })
})
