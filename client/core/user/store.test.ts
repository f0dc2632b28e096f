import { ElMessageBox } from 'element-plus'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import { BaseUrlRef } from '../constants/endpoints'
import { resetSignOutGuard } from '../http/session-guard'
import { setAppRouter } from '../router/current'
import { provideUserSession } from './session-provider'
import { onSignOutReset } from './sign-out-resets'
import { useUserStore } from './store'

vi.mock('../http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn() }))

const record = { id: '42', username: 'alice_demo', phone: '13812345678', nickname: 'Alice' }

async function routerAt(path: string) {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: {} }] })
  await router.push(path)
  setAppRouter(router)
  return router
}

/** Routes the service's answers by method and path. */
function service(routes: Record<string, () => Response | Promise<Response>>) {
  const fetchMock = vi.fn(async (url: string, init?: RequestInit) => {
    const key = `${init?.method} /${url.slice(BaseUrlRef.length).split('?')[0]}`
    const handler = routes[key]
    if (!handler)
      throw new Error(`unexpected ${key}`)
    return handler()
  })
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

const envelope = (code: number, data: unknown = null) => new Response(JSON.stringify({ code, message: code === 20000 ? '' : 'bad', data }))

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  provideUserSession()
  resetSignOutGuard()
})

describe('derived values', () => {
  it.each([
    ['eleven digits', '13812345678', '138****5678'],
    ['thirteen digits keep the last two', '1381234567899', '138****567899'],
    ['ten digits stay as they are', '1381234567', '1381234567'],
    ['no phone', '', ''],
  ])('markPhone: %s', (_case, phone, shown) => {
    const user = useUserStore()
    user.userInfo = { ...user.userInfo, phone }
    expect(user.markPhone).toBe(shown)
  })

  it('getToken is empty while signed out, even with a stored token, and turns sign-in to its form', () => {
    const user = useUserStore()
    user.token = 'stored'
    user.showLoginPageType = 'register'
    expect(user.getToken).toBe('')
    expect(user.showLoginPageType).toBe('login')
    user.isLogin = true
    expect(user.getToken).toBe('stored')
  })

  it('getTokenFn trims and ignores the sign-in flag; writing getToken sets the token', () => {
    const user = useUserStore()
    user.getToken = '  t  '
    expect(user.token).toBe('  t  ')
    expect(user.getTokenFn).toBe('t')
  })

  it('persists under "user:<field>" and follows other windows', async () => {
    const user = useUserStore()
    user.token = 'abc'
    await nextTick()
    expect(localStorage.getItem('user:token')).toBe('abc')
    localStorage.setItem('user:isLogin', 'true')
    window.dispatchEvent(new StorageEvent('storage', { key: 'user:isLogin', newValue: 'true', storageArea: localStorage }))
    expect(user.isLogin).toBe(true)
  })
})

describe('sign-in and sign-out', () => {
  it('onUserLogin stores the record, the flag and the token, then calls back', async () => {
    const fetchMock = service({ 'GET /user/info': () => envelope(20000, record) })
    const user = useUserStore()
    const onSuccess = vi.fn()

    await expect(user.onUserLogin('tok', true, onSuccess)).resolves.toBe(true)

    expect([user.isLogin, user.token, user.userId]).toEqual([true, 'tok', '42'])
    expect(onSuccess).toHaveBeenCalledWith(record)
    expect(fetchMock.mock.calls[0][1]?.headers).toEqual({ Authorization: 'tok' })
  })

  it('a refused token signs out through the service and lands on /login', async () => {
    const router = await routerAt('/')
    const fetchMock = service({ 'GET /user/info': () => envelope(40005), 'DELETE /user/exit': () => envelope(20000) })
    const user = useUserStore()
    const reset = vi.fn()
    const stop = onSignOutReset(reset)

    await expect(user.onUserLogin('tok')).resolves.toBe(false)
    stop()

    expect(fetchMock.mock.calls.map(([, init]) => [init?.method, init?.body])).toEqual([['GET', undefined], ['DELETE', '{}']])
    expect(reset).toHaveBeenCalledOnce()
    expect(user.isLogin).toBe(false)
    expect(router.currentRoute.value.path).toBe('/login')
  })

  it('a network failure of /user/info rejects', async () => {
    service({})
    await expect(useUserStore().onUserLogin('tok')).rejects.toThrow()
  })

  it('signing out while the network is down still clears the session and reaches /login', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const router = await routerAt('/friend')
    service({})
    const user = useUserStore()
    Object.assign(user, { token: 't', isLogin: true, isOnLogining: true })
    user.userWallet.balance = 5

    await user.callbackUserExit('t')

    expect([user.token, user.isLogin, user.isOnLogining, user.userWallet.balance]).toEqual(['', false, false, 0])
    expect(router.currentRoute.value.path).toBe('/login')
  })

  it.each([
    ['confirming signs out', () => Promise.resolve('confirm'), false],
    ['cancelling leaves everything as it was', () => Promise.reject(new Error('cancel')), true],
  ])('exitLogin: %s', async (_case, answerBox, staysSignedIn) => {
    await routerAt('/')
    service({ 'DELETE /user/exit': () => envelope(20000) })
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockImplementation(answerBox as never)
    const user = useUserStore()
    Object.assign(user, { token: 't', isLogin: true })

    await user.exitLogin()

    expect(confirm).toHaveBeenCalledWith('是否确认退出登录？', '退出登录', expect.objectContaining({ confirmButtonText: '确认退出', cancelButtonText: '取消', type: 'warning', center: true }))
    expect(user.isLogin).toBe(staysSignedIn)
  })

  it.each([
    ['signed out: nothing happens', false, '/login', 20000, '/login', 0],
    ['valid session on /login goes to /', true, '/login', 20000, '/', 1],
    ['valid session elsewhere stays', true, '/friend', 20000, '/friend', 1],
    ['refused session goes to /login', true, '/friend', 40005, '/login', 2],
  ])('restoreSession: %s', async (_case, isLogin, from, code, to, calls) => {
    const router = await routerAt(from)
    const fetchMock = service({ 'GET /user/info': () => envelope(code, record), 'DELETE /user/exit': () => envelope(20000) })
    const user = useUserStore()
    Object.assign(user, { token: 't', isLogin })

    await user.restoreSession()

    expect(router.currentRoute.value.path).toBe(to)
    expect(fetchMock).toHaveBeenCalledTimes(calls)
  })
})
