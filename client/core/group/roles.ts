import { ChatRoomRoleEnum } from '../constants/room'
import { isTrue } from '../constants/user'

/** An absent role reads as a plain member. */
export function roleOf(role: ChatRoomRoleEnum | null | undefined): ChatRoomRoleEnum {
  return role ?? ChatRoomRoleEnum.MEMBER
}

/** Lower values rank higher: the owner above admins above members. */
export function outranks(actor: ChatRoomRoleEnum | undefined, target: ChatRoomRoleEnum | undefined): boolean {
  return roleOf(actor) < roleOf(target)
}

export type MemberMenuItem = 'mention' | 'addFriend' | 'contact' | 'addAdmin' | 'removeAdmin' | 'share' | 'kick'

export interface MemberMenuContext {
  viewerRole?: ChatRoomRoleEnum
  targetRole?: ChatRoomRoleEnum
  isSelf: boolean
  /** the group forbids adding each other as friends */
  addFriendForbidden?: boolean
}

/** Items of a member's menu: only sharing on one's own entry; admins set by the owner; kicks downwards only. */
export function memberMenuItems({ viewerRole, targetRole, isSelf, addFriendForbidden }: MemberMenuContext): MemberMenuItem[] {
  if (isSelf)
    return ['share']
  const viewer = roleOf(viewerRole)
  const target = roleOf(targetRole)
  const items: MemberMenuItem[] = ['mention']
  if (!addFriendForbidden)
    items.push('addFriend')
  items.push('contact')
  if (viewer === ChatRoomRoleEnum.OWNER && target === ChatRoomRoleEnum.MEMBER)
    items.push('addAdmin')
  if (viewer === ChatRoomRoleEnum.OWNER && target === ChatRoomRoleEnum.ADMIN)
    items.push('removeAdmin')
  items.push('share')
  if (outranks(viewer, target))
    items.push('kick')
  return items
}

export type GroupExitAction = 'dissolve' | 'leave' | 'none'

/** The owner dissolves; others leave, except from a hot group, which nobody leaves. */
export function groupExitAction(role: ChatRoomRoleEnum | undefined, hotFlag: isTrue | undefined): GroupExitAction {
  if (hotFlag === isTrue.TRUE)
    return 'none'
  return roleOf(role) === ChatRoomRoleEnum.OWNER ? 'dissolve' : 'leave'
}

/** The toast after invitations: all delivered, or how many of how many arrived. */
export function inviteOutcome(delivered: number | null | undefined, chosen: number): { type: 'success' | 'warning', text: string } {
  const count = Number(delivered ?? 0)
  if (count >= chosen && chosen > 0)
    return { type: 'success', text: '群聊邀请已发送！' }
  return { type: 'warning', text: `部分邀请未送达（${count}/${chosen}）！` }
}
