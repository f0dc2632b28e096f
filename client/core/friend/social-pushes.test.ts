import type { GroupListItem, GroupMember } from '../api/group'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import * as chatApi from '../api/chat'
import * as friendApi from '../api/friend'
import * as groupApi from '../api/group'
import { eventBus } from '../bus/event-bus'
import { BusEvent } from '../constants/bus-event'
import { ChatApplyStatusType } from '../constants/friend'
import { useGroupStore } from '../group/store'
import { useUserStore } from '../user/store'
import { friendControlOf } from './apply-notice'
import { subscribeSocialPushes } from './social-pushes'
import { useFriendStore } from './store'

vi.mock('../api/friend')
vi.mock('../api/group')
vi.mock('../api/chat')
vi.mock('@/core/http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn(), closeErrorToasts: vi.fn() }))

const ok = <T>(data: T) => ({ code: 20000, message: '', data })
const page = <T>(list: T[]) => ok({ list, isLast: true, cursor: null })

let stop: () => void

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  const user = useUserStore()
  user.token = 'tok'
  user.userInfo = { ...user.userInfo, id: '100' }
  stop = subscribeSocialPushes()
})

afterEach(() => {
  stop()
  vi.resetAllMocks()
})

describe('friend-application notices', () => {
  it.each([
    [{ applyId: 3, uid: '200', status: ChatApplyStatusType.Argee }, { type: 'add', payload: { userId: '200' } }],
    [{ applyId: 3, uid: '200', status: ChatApplyStatusType.Load }, undefined],
    [{ applyId: 3, uid: '200' }, undefined],
    [{ status: ChatApplyStatusType.Argee }, undefined],
    [undefined, undefined],
  ])('%j changes the friend list by %j', (notice, control) => {
    expect(friendControlOf(notice)).toEqual(control)
  })

  it('an accepted application reloads a loaded friend list with the new friend; a new one does not', async () => {
    const friend = useFriendStore()
    vi.mocked(friendApi.getFriendPage).mockResolvedValueOnce(page([{ userId: '300', nickName: 'Carol', avatar: '' }]) as never)
    await friend.friendManager.reload()
    vi.mocked(friendApi.getFriendPage).mockResolvedValueOnce(page([{ userId: '300', nickName: 'Carol', avatar: '' }, { userId: '200', nickName: 'Alice', avatar: '' }]) as never)

    eventBus.emit(BusEvent.APPLY, { applyId: 4, uid: '400', status: ChatApplyStatusType.Load, unReadCount: 1 })
    expect(friendApi.getFriendPage).toHaveBeenCalledTimes(1)
    eventBus.emit(BusEvent.APPLY, { applyId: 3, uid: '200', status: ChatApplyStatusType.Argee, unReadCount: 0 })
    await vi.waitFor(() => expect(friend.friendManager.state.list.map(item => item.nickName)).toEqual(['Carol', 'Alice']))
  })
})

describe('changes of a group\'s own record', () => {
  const listed = (roomId: number, name: string): GroupListItem => ({ roomId, name, avatar: `${name}.png` })
  const member = (userId: string, roleType = 3): GroupMember => ({ userId, nickName: userId, avatar: '', roleType })

  it('the group list takes the new name and picture, loaded member lists reload, panels are told', async () => {
    const group = useGroupStore()
    vi.mocked(groupApi.getGroupPage).mockResolvedValue(page([listed(1, '旧名字'), listed(2, '别的群')]) as never)
    await group.groupManager.reload()
    vi.mocked(chatApi.getGroupMembers).mockResolvedValueOnce(ok([member('200')]) as never)
    const members = group.memberList(1)
    await members.reload()
    const unloaded = group.memberList(2)
    vi.mocked(chatApi.getGroupMembers).mockResolvedValueOnce(ok([member('200', 2)]) as never)
    vi.mocked(groupApi.getGroupDetail).mockResolvedValue(ok({ roomId: 1, groupName: '新名字', avatar: 'new.png' }) as never)

    eventBus.emit(BusEvent.UPDATE_CONTACT_INFO, { roomId: 1 })
    expect(group.revisionOf(1)).toBe(1)
    expect(group.revisionOf(2)).toBe(0)
    await vi.waitFor(() => expect(group.groupManager.state.list[0]).toEqual({ roomId: 1, name: '新名字', avatar: 'new.png' }))
    expect(group.groupManager.state.list[1]!.name).toBe('别的群')
    await vi.waitFor(() => expect(members.state.list[0]!.roleType).toBe(2))
    expect(unloaded.state.lastLoadTime).toBe(0)
    expect(chatApi.getGroupMembers).toHaveBeenCalledTimes(2)
  })

  it('a push with the user\'s own settings is no change of the group', () => {
    const group = useGroupStore()
    eventBus.emit(BusEvent.UPDATE_CONTACT_INFO, { roomId: 1, shieldStatus: 1, noticeStatus: 1 })
    expect(group.revisionOf(1)).toBe(0)
    expect(groupApi.getGroupDetail).not.toHaveBeenCalled()
  })

  it('a group not in the list is not fetched for it', async () => {
    const group = useGroupStore()
    await group.onGroupChanged(9)
    expect(group.revisionOf(9)).toBe(1)
    expect(groupApi.getGroupDetail).not.toHaveBeenCalled()
  })
})
