import type { ChatContactServer } from './types'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import * as api from '@/core/api/chat'
import { MemberChangeType } from '@/core/constants/push'
import { ChatRoomRoleEnum, RoomType } from '@/core/constants/room'
import { isRoomChange } from './contact-ops'
import { deferred, ok, signedInChatStore } from './test-fixture'

vi.mock('@/core/api/chat')
vi.mock('@/core/http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn(), closeErrorToasts: vi.fn() }))

function group(roomId: number, fields: Partial<ChatContactServer> = {}): ChatContactServer {
  return {
    roomId,
    type: RoomType.GROUP,
    name: '旧名字',
    avatar: 'old.png',
    text: 'Bob: 在吗',
    activeTime: 5,
    unreadCount: 3,
    pinTime: 9,
    selfExist: 1,
    member: { role: ChatRoomRoleEnum.MEMBER },
    roomGroup: { detail: { notice: '旧公告' } },
    ...fields,
  }
}

const setup = () => signedInChatStore('100')

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  vi.spyOn(console, 'warn').mockImplementation(() => {})
})

afterEach(() => {
  vi.resetAllMocks()
})

describe('contact-info pushes', () => {
  it.each([
    [{ roomId: 1 }, true],
    [{ roomId: 1, shieldStatus: null, noticeStatus: null }, true],
    [{ roomId: 1, shieldStatus: 1 }, false],
    [{ roomId: 1, noticeStatus: 0 }, false],
  ])('%j names a change of the room itself: %s', (info, expected) => {
    expect(isRoomChange(info)).toBe(expected)
  })

  it('the room alone: a known group takes its new name, picture, notice and role; the conversation state stays', async () => {
    const chat = setup()
    chat.refreshContact(group(1))
    vi.mocked(api.getContactDetail).mockResolvedValue(ok(group(1, {
      name: '新名字',
      avatar: 'new.png',
      text: 'stale preview',
      unreadCount: 0,
      pinTime: 0,
      member: { role: ChatRoomRoleEnum.ADMIN },
      roomGroup: { detail: { notice: '新公告' }, addfriendFlag: 1 },
    })) as never)
    chat.applyContactInfo({ roomId: 1 })
    await vi.waitFor(() => expect(chat.contactMap[1]!.name).toBe('新名字'))
    expect(chat.contactMap[1]).toMatchObject({
      avatar: 'new.png',
      member: { role: ChatRoomRoleEnum.ADMIN },
      roomGroup: { detail: { notice: '新公告' }, addfriendFlag: 1 },
      text: 'Bob: 在吗',
      unreadCount: 3,
      pinTime: 9,
    })
  })

  it('the user\'s own settings are copied without a request', () => {
    const chat = setup()
    chat.refreshContact(group(1))
    chat.applyContactInfo({ roomId: 1, shieldStatus: 1, noticeStatus: 0 })
    expect(chat.contactMap[1]).toMatchObject({ shieldStatus: 1, noticeStatus: 0 })
    expect(api.getContactDetail).not.toHaveBeenCalled()
  })

  it('of two changes in quick succession the later answer wins, whatever order the answers come in', async () => {
    const chat = setup()
    chat.refreshContact(group(1))
    const first = deferred<ReturnType<typeof ok<ChatContactServer>>>()
    const second = deferred<ReturnType<typeof ok<ChatContactServer>>>()
    vi.mocked(api.getContactDetail).mockReturnValueOnce(first.promise as never).mockReturnValueOnce(second.promise as never)
    chat.applyContactInfo({ roomId: 1 })
    chat.applyContactInfo({ roomId: 1 })
    second.resolve(ok(group(1, { name: '第二次' })))
    await vi.waitFor(() => expect(chat.contactMap[1]!.name).toBe('第二次'))
    first.resolve(ok(group(1, { name: '第一次' })))
    await first.promise
    await Promise.resolve()
    expect(chat.contactMap[1]!.name).toBe('第二次')
  })

  it('a refused fetch changes nothing', async () => {
    const chat = setup()
    chat.refreshContact(group(1))
    vi.mocked(api.getContactDetail).mockResolvedValue({ code: 40006, message: 'no', data: null } as never)
    chat.applyContactInfo({ roomId: 1 })
    await vi.waitFor(() => expect(api.getContactDetail).toHaveBeenCalledTimes(1))
    await Promise.resolve()
    expect(chat.contactMap[1]!.name).toBe('旧名字')
  })

  it('an unknown room is fetched whole', async () => {
    const chat = setup()
    vi.mocked(api.getContactDetail).mockResolvedValue(ok(group(7, { name: '新群' })) as never)
    chat.applyContactInfo({ roomId: 7 })
    await vi.waitFor(() => expect(chat.contactMap[7]?.name).toBe('新群'))
  })
})

describe('dissolved groups', () => {
  it('stay listed, no longer joined', () => {
    const chat = setup()
    chat.refreshContact(group(1))
    chat.handleMemberChanges([{ roomId: 1, uid: '200', changeType: MemberChangeType.DEL }])
    expect(chat.contactMap[1]!.selfExist).toBe(0)
    expect(chat.getContactList.map(contact => contact.roomId)).toEqual([1])
  })
})
