import { describe, expect, it } from 'vitest'
import { ChatRoomRoleEnum as Role } from '../constants/room'
import { isTrue } from '../constants/user'
import { groupExitAction, inviteOutcome, memberMenuItems } from './roles'

describe('member menu', () => {
  it.each([
    ['own entry, even for the owner', Role.OWNER, Role.OWNER, true, false, ['share']],
    ['owner on a member', Role.OWNER, Role.MEMBER, false, false, ['mention', 'addFriend', 'contact', 'addAdmin', 'share', 'kick']],
    ['owner on an admin', Role.OWNER, Role.ADMIN, false, false, ['mention', 'addFriend', 'contact', 'removeAdmin', 'share', 'kick']],
    ['admin on a member', Role.ADMIN, Role.MEMBER, false, false, ['mention', 'addFriend', 'contact', 'share', 'kick']],
    ['admin on another admin', Role.ADMIN, Role.ADMIN, false, false, ['mention', 'addFriend', 'contact', 'share']],
    ['admin on the owner', Role.ADMIN, Role.OWNER, false, false, ['mention', 'addFriend', 'contact', 'share']],
    ['member on a member', Role.MEMBER, Role.MEMBER, false, false, ['mention', 'addFriend', 'contact', 'share']],
    ['member without a role on a member', undefined, undefined, false, false, ['mention', 'addFriend', 'contact', 'share']],
    ['group forbidding friend requests', Role.MEMBER, Role.ADMIN, false, true, ['mention', 'contact', 'share']],
  ])('%s', (_, viewerRole, targetRole, isSelf, addFriendForbidden, items) => {
    expect(memberMenuItems({ viewerRole, targetRole, isSelf, addFriendForbidden })).toEqual(items)
  })
})

describe('leave or dissolve', () => {
  it.each([
    [Role.OWNER, isTrue.FALSE, 'dissolve'],
    [Role.ADMIN, isTrue.FALSE, 'leave'],
    [undefined, undefined, 'leave'],
    [Role.MEMBER, isTrue.TRUE, 'none'],
    [Role.OWNER, isTrue.TRUE, 'none'],
  ])('role %s, hot %s: %s', (role, hot, action) => {
    expect(groupExitAction(role, hot)).toBe(action)
  })
})

describe('invitation outcome', () => {
  it.each([
    [3, 3, 'success', '群聊邀请已发送！'],
    [2, 3, 'warning', '部分邀请未送达（2/3）！'],
    [0, 2, 'warning', '部分邀请未送达（0/2）！'],
    [undefined, 2, 'warning', '部分邀请未送达（0/2）！'],
  ])('%s of %s', (delivered, chosen, type, text) => {
    expect(inviteOutcome(delivered, chosen)).toEqual({ type, text })
  })
})
