import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { PushListKey } from '@/core/constants/push'
import { useUserStore } from '@/core/user/store'
import { useWsStore } from '@/realtime/store'
import MenuBottom from './Bottom.vue'

let unread = 0

function applyCountRequests(): number {
  return vi.mocked(fetch).mock.calls.filter(([url]) => String(url).endsWith('/chat/user/friend/apply/unread')).length
}

async function mountMenu() {
  const pinia = createPinia()
  setActivePinia(pinia)
  const user = useUserStore()
  user.token = 'token-1'
  user.isLogin = true
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { render: () => null } }] })
  await router.push('/')
  await router.isReady()
  const wrapper = mount(MenuBottom, { global: { plugins: [pinia, router] } })
  await flushPromises()
  return { wrapper, router }
}

function friendBadge(wrapper: Awaited<ReturnType<typeof mountMenu>>['wrapper']) {
  return wrapper.findAll('.menu-bottom-item').find(item => item.text().includes('好友'))!.find('.el-badge__content')
}

beforeEach(() => {
  localStorage.clear()
  unread = 0
  vi.stubGlobal('fetch', vi.fn(async () => Response.json({ code: 20000, message: '', data: { unReadCount: unread } })))
})

afterEach(() => {
  vi.useRealTimers()
  vi.unstubAllGlobals()
})

describe('bottom menu', () => {
  it('shows the three tabs, and the friend badge from the service capped at "99+"', async () => {
    unread = 150
    const { wrapper } = await mountMenu()
    expect(wrapper.findAll('.menu-bottom-item').map(item => [item.attributes('href'), item.text()]))
      .toEqual([['/', '聊天'], ['/friend', '99+好友'], ['/user', '我']])
    expect(fetch).toHaveBeenCalledWith(expect.stringMatching(/\/chat\/user\/friend\/apply\/unread$/), expect.objectContaining({
      headers: expect.objectContaining({ Authorization: 'token-1' }),
    }))
  })

  it('asks again when the route enters or leaves the friend page', async () => {
    const { router } = await mountMenu()
    const before = applyCountRequests()
    await router.push('/friend')
    await flushPromises()
    await router.push('/friend/x')
    await flushPromises()
    await router.push('/')
    await flushPromises()
    expect(applyCountRequests() - before).toBe(2)
  })

  it('merges a burst of application pushes into one request 300 ms after the last', async () => {
    const { wrapper } = await mountMenu()
    expect(friendBadge(wrapper).exists()).toBe(false)
    vi.useFakeTimers()
    const before = applyCountRequests()
    unread = 2
    const ws = useWsStore()
    for (let i = 0; i < 3; i++) {
      ws.wsMsgList[PushListKey.applyMsg].push({} as never)
      await flushPromises()
      await vi.advanceTimersByTimeAsync(100)
    }
    expect(applyCountRequests()).toBe(before)
    await vi.advanceTimersByTimeAsync(300)
    await flushPromises()
    expect(applyCountRequests()).toBe(before + 1)
    expect(friendBadge(wrapper).text()).toBe('2')
  })
})
