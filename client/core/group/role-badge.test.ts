import { describe, expect, it } from 'vitest'
import { ChatRoomRoleEnum as Role, RoomType } from '../constants/room'
import { roleBadgeOf } from './role-badge'

describe('role badges', () => {
  it.each([
    [RoomType.GROUP, Role.OWNER, { text: '群主', type: 'warning' }],
    [RoomType.GROUP, Role.ADMIN, { text: '管理员', type: 'info' }],
    [RoomType.GROUP, Role.MEMBER, undefined],
    [RoomType.GROUP, undefined, undefined],
    [RoomType.SELF, Role.OWNER, undefined],
    [RoomType.AI_CHAT, Role.ADMIN, undefined],
    [undefined, Role.OWNER, undefined],
  ])('room type %s, role %s: %j', (roomType, role, badge) => {
    expect(roleBadgeOf(roomType, role)).toEqual(badge)
  })
})
