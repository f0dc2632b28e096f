import type { GroupMemberRecord } from '../api/chat'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import * as chatApi from '../api/chat'
import { useChatStore } from '../chat/store'
import { MemberChangeType } from '../constants/push'
import { ChatRoomRoleEnum, RoomType } from '../constants/room'
import { subscribeSocialPushes } from '../friend/social-pushes'
import { useUserStore } from '../user/store'
import { MEMBER_RELOAD_SPACING_MS } from './room-members'
import { useGroupStore } from './store'

vi.mock('../api/chat')
vi.mock('../api/group')
vi.mock('@/core/http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn(), closeErrorToasts: vi.fn() }))

const ROOM = 7
const member = (userId: string, role = ChatRoomRoleEnum.MEMBER): GroupMemberRecord => ({ userId, nickName: `u${userId}`, avatar: '', role })
const answer = (...list: GroupMemberRecord[]) => ({ code: 20000, message: '', data: list })
const ids = () => useGroupStore().memberList(ROOM).state.list.map(entry => entry.userId)

let stop: () => void

function setup() {
  const user = useUserStore()
  user.token = 'tok'
  user.userInfo = { ...user.userInfo, id: '100' }
  const chat = useChatStore()
  chat.refreshContact({ roomId: ROOM, type: RoomType.GROUP, name: 'g', avatar: '', text: '', activeTime: 1, unreadCount: 0, selfExist: 1 })
  stop = subscribeSocialPushes()
  vi.mocked(chatApi.getGroupMembers).mockResolvedValue(answer(member('100', ChatRoomRoleEnum.OWNER), member('200')))
  return { chat, group: useGroupStore() }
}

beforeEach(() => {
  vi.useFakeTimers()
  localStorage.clear()
  setActivePinia(createPinia())
})

afterEach(() => {
  stop()
  vi.useRealTimers()
  vi.resetAllMocks()
})

describe('one member list per room', () => {
  it('is fetched once for all its readers while fresh, and again once five minutes old', async () => {
    const { group } = setup()
    await Promise.all([group.memberList(ROOM).ensure(), group.memberList(ROOM).ensure()])
    await group.memberList(ROOM).ensure()
    expect(chatApi.getGroupMembers).toHaveBeenCalledTimes(1)
    expect(group.memberOf(ROOM, '100')).toMatchObject({ nickName: 'u100', roleType: ChatRoomRoleEnum.OWNER })
    await vi.advanceTimersByTimeAsync(300_000)
    await group.memberList(ROOM).ensure()
    expect(chatApi.getGroupMembers).toHaveBeenCalledTimes(2)
  })

  it('a change asked for during a load loads once more, so the older answer does not stay', async () => {
    const { group } = setup()
    let release!: () => void
    vi.mocked(chatApi.getGroupMembers)
      .mockReturnValueOnce(new Promise(resolve => release = () => resolve(answer(member('100')))) as never)
      .mockResolvedValueOnce(answer(member('100'), member('300')))
    const first = group.memberList(ROOM).reload()
    const second = group.memberList(ROOM).reload()
    release()
    await Promise.all([first, second])
    expect(ids()).toEqual(['100', '300'])
    expect(chatApi.getGroupMembers).toHaveBeenCalledTimes(2)
  })
})

describe('membership pushes', () => {
  it('joins reload a loaded list, a burst at most once a second; a list never loaded is not fetched', async () => {
    const { chat, group } = setup()
    await group.memberList(ROOM).ensure()
    vi.mocked(chatApi.getGroupMembers).mockResolvedValue(answer(member('100'), member('200'), member('300'), member('400')))
    chat.handleMemberChanges([
      { roomId: ROOM, uid: '300', changeType: MemberChangeType.JOIN },
      { roomId: ROOM, uid: '400', changeType: MemberChangeType.JOIN },
      { roomId: 8, uid: '300', changeType: MemberChangeType.JOIN },
    ])
    await vi.advanceTimersByTimeAsync(MEMBER_RELOAD_SPACING_MS)
    expect(ids()).toEqual(['100', '200', '300', '400'])
    expect(chatApi.getGroupMembers).toHaveBeenCalledTimes(2)
    expect(group.memberOf(8, '300')).toBeUndefined()
  })

  it('a LEAVE of another member removes them without a request; a DEL forgets the room', async () => {
    const { chat, group } = setup()
    await group.memberList(ROOM).ensure()
    chat.handleMemberChanges([{ roomId: ROOM, uid: '200', changeType: MemberChangeType.LEAVE }])
    expect(ids()).toEqual(['100'])
    chat.handleMemberChanges([{ roomId: ROOM, uid: '100', changeType: MemberChangeType.DEL }])
    expect(group.memberOf(ROOM, '100')).toBeUndefined()
    expect(group.memberList(ROOM).state.lastLoadTime).toBe(0)
    expect(chatApi.getGroupMembers).toHaveBeenCalledTimes(1)
  })
})
