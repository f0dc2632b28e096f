import type { ChatContactServer } from './types'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import * as api from '@/core/api/chat'
import { FriendOptType } from '@/core/constants/friend'
import { RoomType } from '@/core/constants/room'
import { useFriendStore } from '@/core/friend/store'
import { useUserStore } from '@/core/user/store'
import { useWsStore } from '@/realtime/store'
import { useChatStore } from './store'
import { createUnreadActions } from './unread-actions'

vi.mock('@/core/api/chat')
vi.mock('@/core/http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn(), closeErrorToasts: vi.fn() }))

const ok = <T>(data: T) => ({ code: 20000, message: '', data })

function contact(roomId: number, fields: Partial<ChatContactServer> = {}): ChatContactServer {
  return { roomId, type: RoomType.GROUP, name: `room ${roomId}`, avatar: '', text: `t${roomId}`, activeTime: roomId, unreadCount: 0, ...fields }
}

async function setup() {
  const user = useUserStore()
  user.token = 'tok'
  user.userInfo = { ...user.userInfo, id: '100' }
  const router = createRouter({ history: createMemoryHistory(), routes: ['/', '/friend', '/setting'].map(path => ({ path, component: {} })) })
  await router.push('/setting')
  const steps: string[] = []
  const chat = useChatStore()
  // The window is still hidden: nothing counts as seen until it shows.
  chat.isVisible = false
  vi.mocked(api.markRoomRead).mockImplementation(async (roomId) => {
    steps.push(`read ${roomId}`)
    return ok(null)
  })
  const actions = createUnreadActions({ router, revealMain: async () => void steps.push('reveal main') })
  return { chat, router, steps, actions, ws: useWsStore() }
}

beforeEach(() => {
  vi.clearAllMocks()
  localStorage.clear()
  setActivePinia(createPinia())
  vi.mocked(api.getContactDetail).mockImplementation(async roomId => ok(contact(roomId)) as never)
  vi.spyOn(console, 'error').mockImplementation(() => {})
})

describe('opening unread conversations from the tray and the popup', () => {
  it('a room opened from the popup shows the main window first and is reported read although not yet visible', async () => {
    const { chat, router, steps, actions } = await setup()
    chat.refreshContact(contact(7, { unreadCount: 3, text: 'newest', saveTime: Date.now() }))
    // The popup's stored copy is older than the live record.
    await actions.openConversation(contact(7, { unreadCount: 1, text: 'stale' }))
    expect(router.currentRoute.value.path).toBe('/')
    expect(chat.theRoomId).toBe(7)
    expect(steps).toEqual(['reveal main', 'read 7'])
    expect(chat.contactMap[7]).toMatchObject({ unreadCount: 0, text: 'newest' })
  })

  it.each([
    ['pending friend applications first', 2, '/friend', undefined, FriendOptType.NewFriend],
    ['otherwise the first unread conversation in list order', 0, '/', 9, FriendOptType.Empty],
  ])('a tray click opens %s', async (_, applications, path, roomId, panel) => {
    const { chat, router, actions } = await setup()
    chat.refreshContact(contact(5, { unreadCount: 1 }))
    chat.refreshContact(contact(9, { unreadCount: 4 }))
    chat.refreshContact(contact(11, { unreadCount: 2, shieldStatus: 1 }))
    chat.applyUnReadCount = applications
    await actions.openFirstUnread()
    expect(router.currentRoute.value.path).toBe(path)
    expect(chat.theRoomId).toBe(roomId)
    expect(useFriendStore().theFriendOpt.type).toBe(panel)
  })

  it('ignoring all reports each listed room once; a failed one keeps its count and its pushes', async () => {
    const { chat, ws, actions } = await setup()
    for (const roomId of [1, 2, 3])
      chat.refreshContact(contact(roomId, { unreadCount: roomId }))
    chat.refreshContact(contact(4, { unreadCount: 6, shieldStatus: 1 }))
    ws.wsMsgList.newMsg = [1, 2, 3].map(roomId => ({ message: { roomId } }))
    vi.mocked(api.markRoomRead).mockImplementation(async roomId => roomId === 2 ? { code: 40005, message: 'busy', data: null } : ok(null))
    await actions.readAll()
    expect(api.markRoomRead).toHaveBeenCalledTimes(3)
    expect([1, 2, 3, 4].map(roomId => chat.contactMap[roomId]!.unreadCount)).toEqual([0, 2, 0, 6])
    expect(ws.wsMsgList.newMsg).toEqual([{ message: { roomId: 2 } }])
    expect(console.error).toHaveBeenCalledWith('readAllContact error', expect.any(Error))
  })
})
