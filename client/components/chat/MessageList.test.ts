import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import * as api from '@/core/api/chat'
import { mergeContact } from '@/core/chat/contact-merge'
import { useChatStore } from '@/core/chat/store'
import { requestListScroll } from '@/core/chat/timeline-ops'
import { RoomType } from '@/core/constants/room'
import ChatMessageList from './MessageList.vue'

vi.mock('@/core/api/chat')

function setup() {
  setActivePinia(createPinia())
  const chat = useChatStore()
  chat.contactMap[1] = mergeContact(undefined, { roomId: 1, type: RoomType.SELF, name: 'Bob', avatar: '', text: '', activeTime: 1, unreadCount: 0 })
  chat.theRoomId = 1
  return chat
}

async function drawList() {
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { render: () => null } }] })
  const wrapper = mount(ChatMessageList, { global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
  const view = wrapper.find('.chat-message-list').element as HTMLElement
  // The page has no layout here: the list is 1000 px of content in a 400 px view.
  Object.defineProperty(view, 'scrollHeight', { configurable: true, get: () => 1000 })
  Object.defineProperty(view, 'clientHeight', { configurable: true, get: () => 400 })
  return { wrapper, view }
}

describe('message list scrolling', () => {
  beforeEach(() => {
    document.body.innerHTML = ''
    localStorage.clear()
    vi.mocked(api.getMessagePage).mockResolvedValue({ code: 20000, message: '', data: { list: [], isLast: true } })
    vi.mocked(api.markRoomRead).mockResolvedValue({ code: 20000, message: '', data: null })
  })

  afterEach(() => vi.useRealTimers())

  it.each([
    ['at the very end', 600, true],
    ['within 60 px of the end', 540, true],
    ['further up', 539, false],
  ])('follows the bottom when the view is %s', async (_, scrollTop, following) => {
    const chat = setup()
    const { wrapper, view } = await drawList()
    view.scrollTop = scrollTop
    await wrapper.find('.chat-message-list').trigger('scroll')
    expect([chat.shouldAutoScroll, chat.isScrollBottom]).toEqual([following, following])
  })

  it('reports the room read from scrolling at most once per 500 ms', async () => {
    const chat = setup()
    const { wrapper, view } = await drawList()
    vi.useFakeTimers()
    const report = vi.spyOn(chat, 'setReadRoom')
    view.scrollTop = 600
    for (let i = 0; i < 3; i++)
      await wrapper.find('.chat-message-list').trigger('scroll')
    expect(report).toHaveBeenCalledTimes(1)
    await vi.advanceTimersByTimeAsync(501)
    await wrapper.find('.chat-message-list').trigger('scroll')
    expect(report).toHaveBeenCalledTimes(2)
  })

  it('saves the scroll height of the open room and scrolls to offsets on request', async () => {
    const chat = setup()
    const { view } = await drawList()
    requestListScroll({ type: 'saveScrollTop' })
    requestListScroll({ type: 'scrollTop', payload: { size: 321 } })
    expect(chat.contactMap[1].scrollTopSize).toBe(1000)
    expect(view.scrollTop).toBe(321)
  })
})
