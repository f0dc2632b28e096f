import type { MemberChange, MemberListRequest } from '../chat/member-changes'
import type { ChatRoomRoleEnum } from '../constants/room'
import type { OnlineChange } from './member-list'
import type { RoomMember, RoomMembers } from './room-members'
import { defineStore } from 'pinia'
import { reactive, shallowReactive } from 'vue'
import { getGroupMembers } from '../api/chat'
import { getGroupDetail, getGroupPage } from '../api/group'
import { MemberChangeType } from '../constants/push'
import { ResultCode } from '../constants/result-code'
import { createCursorList } from '../friend/cursor-list'
import { onSignOutReset } from '../user/sign-out-resets'
import { useUserStore } from '../user/store'
import { applyOnlineChanges } from './member-list'
import { createRoomMembers } from './room-members'

export const GROUP_PAGE_SIZE = 10
/** The friend page's member line shows this many. */
export const MEMBER_LINE_SIZE = 15

/** Groups of the friend page, the one member list of each room, and the invite dialog's state. */
export const useGroupStore = defineStore('group', () => {
  const user = useUserStore()
  const token = () => user.getTokenFn
  const groupManager = createCursorList(query => getGroupPage(query, token()), GROUP_PAGE_SIZE)
  const roomMembers = shallowReactive(new Map<number, RoomMembers>())
  const inviteMemberForm = reactive({ show: false, roomId: undefined as number | undefined, uidList: [] as string[] })
  // Counts the changes of each group's own record, so panels showing a group load it again.
  const groupRevisions = reactive<Record<number, number>>({})

  /** The room's member list, shared by every reader; created empty, loaded by `ensure` or `reload`. */
  function memberList(roomId: number): RoomMembers {
    let list = roomMembers.get(roomId)
    if (!list) {
      list = createRoomMembers(() => getGroupMembers(roomId, token()))
      roomMembers.set(roomId, list)
    }
    return list
  }

  /** A cached member, or nothing while the room's members are not loaded. */
  function memberOf(roomId: number, userId: string): RoomMember | undefined {
    return roomMembers.get(roomId)?.find(userId)
  }

  /** Mirrors a role change the service accepted. */
  function setMemberRole(roomId: number, userId: string, role: ChatRoomRoleEnum): void {
    const member = memberOf(roomId, userId)
    if (member)
      member.roleType = role
  }

  function dropMembers(roomId: number): void {
    roomMembers.get(roomId)?.forget()
    roomMembers.delete(roomId)
  }

  function openInviteForm(roomId?: number, uidList: string[] = []): void {
    Object.assign(inviteMemberForm, { show: true, roomId, uidList: [...uidList] })
  }

  /** A room's members follow the chat store's requests: reload on a join, drop a leaver, forget a dissolved room. */
  function onMemberListRequest(request: MemberListRequest): void {
    const list = roomMembers.get(request.roomId)
    if (request.type === 'drop')
      dropMembers(request.roomId)
    else if (request.type === 'reload')
      list?.reloadSoon()
    else
      list?.remove(member => String(member.userId) === String(request.userId))
  }

  /** The group list gains a group the user joined and loses one the user left or that was dissolved. */
  function onMemberChange(change: MemberChange): void {
    const isSelf = String(change.uid) === String(user.userId)
    if (change.changeType === MemberChangeType.JOIN && isSelf && groupManager.state.lastLoadTime)
      void groupManager.reload()
    else if (change.changeType === MemberChangeType.DEL || (change.changeType === MemberChangeType.LEAVE && isSelf))
      groupManager.remove(group => group.roomId === change.roomId)
  }

  function revisionOf(roomId: number): number {
    return groupRevisions[roomId] ?? 0
  }

  /**
   * A group's own record changed (name, picture, notice, rules, a member's role): panels showing it
   * load it again, its loaded member lists reload (roles show there), and its entry in the group list
   * takes the new name and picture.
   */
  async function onGroupChanged(roomId: number): Promise<void> {
    groupRevisions[roomId] = revisionOf(roomId) + 1
    const members = roomMembers.get(roomId)
    if (members?.state.lastLoadTime)
      void members.reload()
    if (!groupManager.state.list.some(group => group.roomId === roomId))
      return
    const asked = revisionOf(roomId)
    try {
      const reply = await getGroupDetail(roomId, token())
      const listed = groupManager.state.list.find(group => group.roomId === roomId)
      if (listed && asked === revisionOf(roomId) && reply.code === ResultCode.SUCCESS && reply.data)
        Object.assign(listed, { name: reply.data.groupName, avatar: reply.data.avatar })
    }
    catch (error) {
      console.warn('group record failed:', error)
    }
  }

  function onOnlineChange(payload: { changeList?: OnlineChange[] }): void {
    const changes = payload?.changeList ?? []
    for (const list of roomMembers.values())
      applyOnlineChanges(list.state.list, changes)
  }

  function reset(): void {
    groupManager.reset()
    for (const roomId of Object.keys(groupRevisions))
      delete groupRevisions[Number(roomId)]
    for (const roomId of [...roomMembers.keys()])
      dropMembers(roomId)
    Object.assign(inviteMemberForm, { show: false, roomId: undefined, uidList: [] })
  }

  return { groupManager, memberList, memberOf, inviteMemberForm, setMemberRole, openInviteForm, onMemberListRequest, onMemberChange, onGroupChanged, revisionOf, onOnlineChange, reset }
})

onSignOutReset(() => useGroupStore().reset())
