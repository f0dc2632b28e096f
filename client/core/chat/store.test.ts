import type { ChatContactServer, ChatMessage } from './types'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import * as api from '@/core/api/chat'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { MemberChangeType } from '@/core/constants/push'
import { RoomType } from '@/core/constants/room'
import { runSignOutResets } from '@/core/user/sign-out-resets'
import { deferred, ok, signedInChatStore } from './test-fixture'

vi.mock('@/core/api/chat')
vi.mock('@/core/http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn(), closeErrorToasts: vi.fn() }))

const ME = '100'
const fail = (code: number) => ({ code, message: 'no', data: null })

function contact(roomId: number, fields: Partial<ChatContactServer> = {}): ChatContactServer {
  return { roomId, type: RoomType.GROUP, name: `room ${roomId}`, avatar: '', text: '', activeTime: 1, unreadCount: 0, ...fields }
}

function msg(id: number | string, roomId: number, fromUid = '200', extra: Partial<ChatMessage> = {}): ChatMessage {
  return { fromUser: { userId: fromUid, nickName: `u${fromUid}`, avatar: '' }, message: { id, roomId, sendTime: Date.now(), type: 1, content: `m${id}`, body: {} }, ...extra }
}

function setup() {
  const chat = signedInChatStore(ME)
  chat.isVisible = true
  return chat
}

beforeEach(() => {
  vi.useFakeTimers()
  localStorage.clear()
  setActivePinia(createPinia())
  vi.mocked(api.markRoomRead).mockResolvedValue(ok(null))
  vi.spyOn(console, 'warn').mockImplementation(() => {})
  vi.spyOn(console, 'error').mockImplementation(() => {})
})

afterEach(() => {
  vi.useRealTimers()
  vi.resetAllMocks()
})

describe('new messages', () => {
  it('counts, previews with the sender in groups and moves the room up', () => {
    const chat = setup()
    chat.refreshContact(contact(1, { activeTime: 5 }))
    chat.refreshContact(contact(2, { activeTime: 9, type: RoomType.SELF }))
    chat.onNewMessage(msg(7, 1))
    expect(chat.contactMap[1]).toMatchObject({ unreadCount: 1, text: 'u200: m7', lastMsgId: 7 })
    expect(chat.getContactList.map(each => each.roomId)).toEqual([1, 2])
  })

  it('does not count the user\'s own messages from another device', () => {
    const chat = setup()
    chat.refreshContact(contact(1))
    chat.onNewMessage(msg(7, 1, ME))
    expect(chat.contactMap[1]!.unreadCount).toBe(0)
  })

  it('fetches an unknown room once and keeps what arrives while it loads', async () => {
    const chat = setup()
    const reply = deferred<ReturnType<typeof ok<ChatContactServer>>>()
    vi.mocked(api.getContactDetail).mockReturnValue(reply.promise as never)
    chat.onNewMessage(msg(10, 3))
    chat.onNewMessage(msg(11, 3))
    chat.onNewMessage(msg(12, 3, ME))
    reply.resolve(ok(contact(3, { lastMsgId: 10, unreadCount: 1, text: 'u200: m10' })))
    await vi.runAllTimersAsync()
    expect(api.getContactDetail).toHaveBeenCalledTimes(1)
    expect(chat.contactMap[3]).toMatchObject({ unreadCount: 2, lastMsgId: 12, text: 'u100: m12' })
    expect(chat.contactMap[3]!.msgIds).toEqual([])
  })

  it('does not count twice what the loaded record already includes', async () => {
    const chat = setup()
    vi.mocked(api.getContactDetail).mockResolvedValue(ok(contact(3, { lastMsgId: 11, unreadCount: 2 })) as never)
    chat.onNewMessage(msg(10, 3))
    chat.onNewMessage(msg(11, 3))
    await vi.runAllTimersAsync()
    expect(chat.contactMap[3]!.unreadCount).toBe(2)
  })

  it('keeps a pin that arrives while the room loads', async () => {
    const chat = setup()
    const reply = deferred<unknown>()
    vi.mocked(api.getContactDetail).mockReturnValue(reply.promise as never)
    chat.onNewMessage(msg(10, 3))
    chat.applyPin(3, 777)
    reply.resolve(ok(contact(3, { pinTime: 0 })))
    await vi.runAllTimersAsync()
    expect(chat.contactMap[3]!.pinTime).toBe(777)
  })

  it('appends to a cached open room and reports it read', async () => {
    const chat = setup()
    chat.refreshContact(contact(1))
    chat.appendMsg(msg(5, 1))
    chat.theRoomId = 1
    chat.isOpenContact = false
    chat.onNewMessage(msg(6, 1))
    await vi.runAllTimersAsync()
    expect(chat.getMessageList(1).map(each => each.message.id)).toEqual([5, 6])
    expect(chat.contactMap[1]).toMatchObject({ unreadCount: 0, lastMsgId: 6 })
    expect(api.markRoomRead).toHaveBeenCalledWith(1, 'tok')
  })
})

describe('read reports', () => {
  it('repeats 300 ms after the last call and puts the count back when the request fails', async () => {
    const chat = setup()
    chat.refreshContact(contact(1, { unreadCount: 4 }))
    vi.mocked(api.markRoomRead).mockRejectedValueOnce(new Error('offline'))
    chat.setReadRoom(1)
    await vi.advanceTimersByTimeAsync(0)
    expect(chat.contactMap[1]!.unreadCount).toBe(4)
    chat.setReadRoom(1)
    await vi.advanceTimersByTimeAsync(299)
    expect(api.markRoomRead).toHaveBeenCalledTimes(2)
    await vi.advanceTimersByTimeAsync(1)
    expect(api.markRoomRead).toHaveBeenCalledTimes(3)
    expect(chat.contactMap[1]!.unreadCount).toBe(0)
  })

  it('reports nothing while the messages cannot be seen', () => {
    const chat = setup()
    chat.isVisible = false
    chat.refreshContact(contact(1, { unreadCount: 4 }))
    expect(chat.setReadRoom(1)).toBe(false)
    expect(chat.contactMap[1]!.unreadCount).toBe(4)
  })

  it('never takes a temporary id for lastMsgId', () => {
    const chat = setup()
    chat.refreshContact(contact(1, { unreadCount: 1, lastMsgId: 3 }))
    chat.appendMsg(msg(4, 1))
    chat.appendMsg(msg('tmp-1', 1))
    chat.setReadRoom(1)
    expect(chat.contactMap[1]!.lastMsgId).toBe(4)
  })

  it('muted rooms keep their badge but stay out of the totals and the stored unread list', async () => {
    const chat = setup()
    chat.refreshContact(contact(1, { unreadCount: 2 }))
    chat.refreshContact(contact(2, { unreadCount: 5, shieldStatus: 1 }))
    expect(chat.unReadCount).toBe(2)
    expect(chat.unReadContactList.map(each => each.roomId)).toEqual([1])
    await vi.waitFor(() => expect(JSON.parse(localStorage.getItem('unReadContactList')!)).toMatchObject([{ roomId: 1, unreadCount: 2 }]))
  })

  it.each([
    ['only a muted room unread', 1, 0, false],
    ['a friend application waiting', 1, 1, true],
    ['an unmuted room unread', 0, 0, true],
  ])('isNewMsg with %s', (_, shieldStatus, applications, expected) => {
    const chat = setup()
    chat.refreshContact(contact(1, { unreadCount: 2, shieldStatus: shieldStatus as 0 | 1 }))
    chat.applyUnReadCount = applications
    expect(chat.isNewMsg).toBe(expected)
  })
})

describe('opening conversations', () => {
  it.each([[299_000, 0], [301_000, 1]])('a record saved %i ms ago makes %i detail requests', async (age, requests) => {
    const chat = setup()
    vi.mocked(api.getContactDetail).mockResolvedValue(ok(contact(1)) as never)
    await chat.setContact({ ...contact(1), saveTime: Date.now() - age })
    expect(chat.theRoomId).toBe(1)
    expect(api.getContactDetail).toHaveBeenCalledTimes(requests)
  })

  it('a detail that predates the read report does not bring the badge back', async () => {
    const chat = setup()
    chat.refreshContact(contact(1, { unreadCount: 3 }))
    vi.mocked(api.getContactDetail).mockResolvedValue(ok(contact(1, { unreadCount: 3, name: 'renamed' })) as never)
    await chat.setContact(chat.contactMap[1]!)
    await vi.runAllTimersAsync()
    expect(chat.contactMap[1]).toMatchObject({ unreadCount: 0, name: 'renamed' })
  })

  it('up and down switch once per 100 ms; the last key inside the window still counts', async () => {
    const chat = setup()
    vi.mocked(api.getContactDetail).mockResolvedValue(ok(contact(1)) as never)
    for (const roomId of [1, 2, 3])
      chat.refreshContact(contact(roomId, { activeTime: 10 - roomId, saveTime: Date.now() }))
    await chat.setContact(chat.contactMap[1]!)
    const opened: Array<number | undefined> = []
    const press = async (direction: 'down' | 'up', after = 0) => {
      await vi.advanceTimersByTimeAsync(after)
      chat.onDownUpChangeRoom(direction)
      opened.push(chat.theRoomId)
    }
    await press('down')
    await press('down', 20)
    await press('up', 20)
    await vi.advanceTimersByTimeAsync(60)
    opened.push(chat.theRoomId)
    await press('down', 100)
    expect(opened).toEqual([2, 2, 2, 1, 2])
  })

  it.each([
    ['restores a deleted group only on 20002', 20002, 1],
    ['gives up on other failures', 40006, 0],
  ])('%s', async (_, code, restores) => {
    const chat = setup()
    vi.mocked(api.getContactDetail).mockResolvedValue(fail(code) as never)
    vi.mocked(api.restoreGroupContact).mockResolvedValue(ok(contact(8)) as never)
    const opened = await chat.toContactSendMsg('roomId', 8)
    expect(api.restoreGroupContact).toHaveBeenCalledTimes(restores)
    expect(opened).toBe(restores === 1)
  })
})

describe('re-synchronisation after a reconnect', () => {
  it('reloads the open room when the refreshed list names a newer message than its cache', async () => {
    const chat = setup()
    chat.refreshContact(contact(1, { lastMsgId: 5 }))
    chat.appendMsg(msg(5, 1))
    chat.theRoomId = 1
    await vi.runAllTimersAsync()
    vi.mocked(api.getContactPage).mockResolvedValue(ok({ list: [contact(1, { lastMsgId: 6 })], isLast: true, cursor: '' }) as never)
    vi.mocked(api.getMessagePage).mockResolvedValue(ok({ list: [msg(5, 1), msg(6, 1)], isLast: true, cursor: '' }) as never)
    eventBus.emit(BusEvent.WS_SYNC, { lastDisconnectTime: 0, reconnectTime: 500 })
    await vi.runAllTimersAsync()
    expect(chat.getMessageList(1).map(each => each.message.id)).toEqual([5, 6])
  })

  it.each([[0, 20], [35, 35]])('with %i rooms listed asks for %i and removes none', async (listed, pageSize) => {
    const chat = setup()
    for (let roomId = 1; roomId <= listed; roomId++)
      chat.refreshContact(contact(roomId))
    vi.mocked(api.getContactPage).mockResolvedValue(ok({ list: [contact(99)], isLast: true, cursor: '' }) as never)
    eventBus.emit(BusEvent.WS_SYNC, { lastDisconnectTime: 0, reconnectTime: 500 })
    await vi.runAllTimersAsync()
    expect(api.getContactPage).toHaveBeenCalledWith({ pageSize }, 'tok')
    expect(Object.keys(chat.contactMap)).toHaveLength(listed + 1)
  })
})

describe('message changes', () => {
  function roomWith(chat: ReturnType<typeof setup>, ...records: ChatMessage[]) {
    chat.refreshContact(contact(1, { lastMsgId: Number(records.at(-1)!.message.id) }))
    records.forEach(record => chat.appendMsg(record))
  }

  it.each([
    ['the last message changes the preview', 2, '"u200"撤回了一条消息'],
    ['an older one leaves it', 1, 'kept'],
  ])('recall push: %s', (_, msgId, preview) => {
    const chat = setup()
    roomWith(chat, msg(1, 1), msg(2, 1))
    chat.contactMap[1]!.text = 'kept'
    chat.onRecallPush({ roomId: 1, msgId })
    expect(chat.findMsg(1, msgId)!.message).toMatchObject({ type: 2, content: '"u200"撤回了一条消息' })
    expect(chat.findMsg(1, msgId)!.message).not.toHaveProperty('body')
    expect(chat.contactMap[1]!.text).toBe(preview)
  })

  it.each([
    ['names the deleter from the member list, not the sender', '300', '"Carol"删除了一条成员消息'],
    ['says "我" when the user deleted', ME, '我删除了一条消息'],
  ])('delete push %s', async (_, deleteUid, text) => {
    const chat = setup()
    vi.mocked(api.getGroupMembers).mockResolvedValue(ok([{ userId: '300', nickName: 'Carol', avatar: '', role: 2 }]))
    roomWith(chat, msg(1, 1, '300'), msg(2, 1, '200'))
    await chat.onDeletePush({ roomId: 1, msgId: 2, deleteUid })
    expect(chat.findMsg(1, 2)!.message.content).toBe(text)
  })

  it('a failed reaction request undoes the local change; clicks meanwhile are ignored', async () => {
    const chat = setup()
    roomWith(chat, msg(1, 1))
    const record = chat.findMsg(1, 1)!
    record.message.reactions = [{ emojiType: 'fire', count: 1, userIds: ['200'] }]
    const reply = deferred<unknown>()
    vi.mocked(api.toggleMessageReaction).mockReturnValue(reply.promise as never)
    const first = chat.toggleMsgReaction(record, 'fire')
    expect(record.message.reactions).toEqual([{ emojiType: 'fire', count: 2, userIds: ['200', ME], isCurrentUser: true }])
    await chat.toggleMsgReaction(record, 'fire')
    reply.resolve(fail(40006))
    await first
    expect(api.toggleMessageReaction).toHaveBeenCalledTimes(1)
    expect(record.message.reactions).toEqual([{ emojiType: 'fire', count: 1, userIds: ['200'] }])
  })

  it('a reaction push marks the user\'s summaries', () => {
    const chat = setup()
    roomWith(chat, msg(1, 1))
    eventBus.emit(BusEvent.MSG_REACTION, { roomId: 1, msgId: 1, reactions: [{ emojiType: 'fire', count: 1, userIds: [ME] }, { emojiType: 'eyes', count: 1, userIds: ['9'] }] })
    expect(chat.findMsg(1, 1)!.message.reactions!.map(each => each.isCurrentUser)).toEqual([true, false])
  })
})

describe('timeline loading', () => {
  const page = (ids: number[], isLast: boolean) => ok({ list: ids.map(id => msg(id, 1)), isLast, cursor: isLast ? '' : `c${ids[0]}` })

  it('a reload keeps the queued sends of the room', async () => {
    const chat = setup()
    chat.refreshContact(contact(1))
    chat.appendMsg(msg(1, 1))
    chat.appendMsg(msg('tmp-q', 1))
    vi.mocked(api.getMessagePage).mockResolvedValue(page([20, 21], false) as never)
    await chat.reload(1)
    await vi.runAllTimersAsync()
    expect(chat.getMessageList(1).map(each => each.message.id)).toEqual([20, 21, 'tmp-q'])
  })

  it('a merge while the room reloads keeps the reload\'s result', async () => {
    const chat = setup()
    chat.refreshContact(contact(1))
    const reply = deferred<unknown>()
    vi.mocked(api.getMessagePage).mockReturnValue(reply.promise as never)
    const reloading = chat.reload(1)
    chat.refreshContact({ roomId: 1, name: 'renamed' })
    reply.resolve(page([20], true))
    await reloading
    await vi.runAllTimersAsync()
    expect(chat.contactMap[1]).toMatchObject({ name: 'renamed', isReload: false, isLoading: false, msgIds: [20] })
  })

  it('a failed page does not block the next one', async () => {
    const chat = setup()
    chat.refreshContact(contact(1))
    vi.mocked(api.getMessagePage).mockResolvedValueOnce(fail(40005) as never).mockResolvedValueOnce(page([3, 4], true) as never)
    await chat.loadData(1)
    await chat.loadData(1)
    expect(chat.getMessageList(1).map(each => each.message.id)).toEqual([3, 4])
  })

  it.each([
    ['found on an older page', 3, 'found', 1],
    ['missing when the room has no older pages', 99, 'missing', 1],
  ])('reply jump target %s', async (_, target, result, pages) => {
    const chat = setup()
    chat.refreshContact(contact(1))
    chat.theRoomId = 1
    chat.appendMsg(msg(10, 1))
    vi.mocked(api.getMessagePage).mockResolvedValue(page([3, 4], true) as never)
    const found = chat.locateMsg(1, target)
    await vi.runAllTimersAsync()
    await expect(found).resolves.toBe(result)
    expect(api.getMessagePage).toHaveBeenCalledTimes(pages)
  })
})

describe('member changes', () => {
  it('a JOIN of the user into an unknown group loads it after 300 ms with one unread', async () => {
    const chat = setup()
    vi.mocked(api.getContactDetail).mockResolvedValue(ok(contact(5)) as never)
    chat.handleMemberChanges([{ roomId: 5, uid: ME, changeType: MemberChangeType.JOIN }])
    await vi.advanceTimersByTimeAsync(299)
    expect(api.getContactDetail).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(chat.contactMap[5]!.unreadCount).toBe(1)
  })

  it('a JOIN of another user always asks the joined room to reload its members; LEAVE of the user ends membership', () => {
    const chat = setup()
    chat.refreshContact(contact(5, { selfExist: 1 }))
    const reloads = vi.fn()
    eventBus.on(BusEvent.RELOAD_MEMBER_LIST, reloads)
    chat.handleMemberChanges([
      { roomId: 5, uid: '300', changeType: MemberChangeType.JOIN },
      { roomId: 5, uid: ME, changeType: MemberChangeType.LEAVE },
    ])
    eventBus.off(BusEvent.RELOAD_MEMBER_LIST, reloads)
    expect(reloads).toHaveBeenCalledWith({ type: 'reload', roomId: 5, userId: '300' })
    expect(chat.contactMap[5]!.selfExist).toBe(0)
  })
})

describe('outgoing messages', () => {
  const settle = async () => {
    for (let round = 0; round < 5; round++)
      await Promise.resolve()
  }

  function queueText(chat: ReturnType<typeof setup>, clientId: string, send: () => Promise<never>) {
    return chat.addToMessageQueue(1, { roomId: 1, msgType: 1, content: clientId, clientId, body: {} }, send)
  }

  it('the echo pushed before the reply replaces the temporary record once', async () => {
    const chat = setup()
    chat.refreshContact(contact(1))
    chat.appendMsg(msg(5, 1))
    const reply = deferred<never>()
    queueText(chat, 'temp_1_1', () => reply.promise)
    expect(chat.contactMap[1]!.msgIds).toEqual([5, 'temp_1_1'])
    chat.onNewMessage(msg(6, 1, ME, { clientId: 'temp_1_1' }))
    reply.resolve(ok(msg(6, 1, ME, { clientId: 'temp_1_1' })) as never)
    await settle()
    expect(chat.getMessageList(1).map(record => record.message.id)).toEqual([5, 6])
    expect(chat.isExsistQueue('temp_1_1')).toBe(false)
  })

  it('sign-out drops the queue, and what waited is never sent', async () => {
    const chat = setup()
    chat.refreshContact(contact(1))
    chat.appendMsg(msg(5, 1))
    const first = deferred<never>()
    const second = vi.fn(() => new Promise<never>(() => {}))
    queueText(chat, 'temp_1_2', () => first.promise)
    queueText(chat, 'temp_1_3', second)
    runSignOutResets()
    first.resolve(ok(msg(7, 1, ME)) as never)
    await settle()
    expect(Object.keys(chat.messageQueue)).toEqual([])
    expect(second).not.toHaveBeenCalled()
  })
})
