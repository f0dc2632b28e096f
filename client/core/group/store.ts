import type { GroupMember } from '../api/group'
import type { MemberChange, MemberListRequest } from '../chat/member-changes'
import type { ChatRoomRoleEnum } from '../constants/room'
import type { CursorList } from '../friend/cursor-list'
import type { OnlineChange } from './member-list'
import { defineStore } from 'pinia'
import { reactive, shallowReactive } from 'vue'
import { getGroupPage, getMemberPage } from '../api/group'
import { MemberChangeType } from '../constants/push'
import { createCursorList } from '../friend/cursor-list'
import { onSignOutReset } from '../user/sign-out-resets'
import { useUserStore } from '../user/store'
import { applyOnlineChanges } from './member-list'

export const GROUP_PAGE_SIZE = 10
export const MEMBER_PAGE_SIZE = 20
/** The friend page's member line shows one short page. */
export const MEMBER_LINE_SIZE = 15

/** Groups of the friend page, per-room member lists, and the invite dialog's state. */
export const useGroupStore = defineStore('group', () => {
  const user = useUserStore()
  const token = () => user.getTokenFn
  const groupManager = createCursorList(query => getGroupPage(query, token()), GROUP_PAGE_SIZE)
  // Keyed by room and page size: the member line and the member grid page differently.
  const memberLists = shallowReactive(new Map<string, CursorList<GroupMember> & { roomId: number }>())
  const inviteMemberForm = reactive({ show: false, roomId: undefined as number | undefined, uidList: [] as string[] })

  function memberList(roomId: number, pageSize = MEMBER_PAGE_SIZE) {
    const key = `${roomId}:${pageSize}`
    let list = memberLists.get(key)
    if (!list) {
      list = { ...createCursorList(query => getMemberPage({ roomId, ...query }, token()), pageSize), roomId }
      memberLists.set(key, list)
    }
    return list
  }

  function listsOf(roomId: number) {
    return [...memberLists.values()].filter(list => list.roomId === roomId)
  }

  /** Mirrors a role change the service accepted in every list of the room. */
  function setMemberRole(roomId: number, userId: string, role: ChatRoomRoleEnum): void {
    for (const list of listsOf(roomId)) {
      const entry = list.state.list.find(member => String(member.userId) === String(userId))
      if (entry)
        entry.roleType = role
    }
  }

  function openInviteForm(roomId?: number, uidList: string[] = []): void {
    Object.assign(inviteMemberForm, { show: true, roomId, uidList: [...uidList] })
  }

  /** Member lists follow the chat store's requests: reload on a join, drop a leaver, forget a dissolved room. */
  function onMemberListRequest(request: MemberListRequest): void {
    const lists = listsOf(request.roomId)
    if (request.type === 'reload') {
      for (const list of lists.filter(list => list.state.lastLoadTime))
        void list.reload()
    }
    else if (request.type === 'remove') {
      for (const list of lists)
        list.remove(member => String(member.userId) === String(request.userId))
    }
    else {
      for (const [key, list] of memberLists) {
        if (list.roomId === request.roomId)
          memberLists.delete(key)
      }
    }
  }

  /** The group list gains a group the user joined and loses one the user left or that was dissolved. */
  function onMemberChange(change: MemberChange): void {
    const isSelf = String(change.uid) === String(user.userId)
    if (change.changeType === MemberChangeType.JOIN && isSelf && groupManager.state.lastLoadTime)
      void groupManager.reload()
    else if (change.changeType === MemberChangeType.DEL || (change.changeType === MemberChangeType.LEAVE && isSelf))
      groupManager.remove(group => group.roomId === change.roomId)
  }

  function onOnlineChange(payload: { changeList?: OnlineChange[] }): void {
    const changes = payload?.changeList ?? []
    for (const list of memberLists.values())
      applyOnlineChanges(list.state.list, changes)
  }

  function reset(): void {
    groupManager.reset()
    memberLists.clear()
    Object.assign(inviteMemberForm, { show: false, roomId: undefined, uidList: [] })
  }

  return { groupManager, memberList, inviteMemberForm, setMemberRole, openInviteForm, onMemberListRequest, onMemberChange, onOnlineChange, reset }
})

onSignOutReset(() => useGroupStore().reset())
