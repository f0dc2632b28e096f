import { describe, expect, it } from 'vitest'
import { InvitePermission, ChatRoomRoleEnum as Role } from '../constants/room'
import { isTrue } from '../constants/user'
import { canEditGroup, groupUpdatePatch, MEMBER_CACHE_MS, memberCacheFresh, planGroupSave, sideExitAction } from './room-edit'

const group = {
  name: '周末爬山小队',
  avatar: 'group/old.png',
  roomGroup: { addfriendFlag: isTrue.FALSE, detail: { notice: '周六八点集合', invitePermission: InvitePermission.ADMIN } },
  member: { role: Role.OWNER },
}

describe('who edits the group', () => {
  it.each([
    ['owner', { member: { role: Role.OWNER } }, true],
    ['admin', { member: { role: Role.ADMIN } }, false],
    ['member', { member: { role: Role.MEMBER } }, false],
    ['no role known', {}, false],
    ['owner who left', { member: { role: Role.OWNER }, selfExist: isTrue.FALSE }, false],
  ])('%s', (_, contact, allowed) => {
    expect(canEditGroup(contact)).toBe(allowed)
  })
})

describe('saving a field', () => {
  it.each([
    ['blank name', 'name', '   ', { kind: 'refuse', text: '请输入内容！' }],
    ['over-long name', 'name', 'x'.repeat(31), { kind: 'refuse', text: '群名称不能超过30个字符！' }],
    ['same name, spaces around', 'name', ' 周末爬山小队 ', { kind: 'unchanged' }],
    ['new name, trimmed', 'name', ' 登山队 ', { kind: 'send', label: '群名称', body: { name: '登山队' } }],
    ['same notice', 'notice', '周六八点集合', { kind: 'unchanged' }],
    ['emptied notice', 'notice', '  ', { kind: 'send', label: '群公告', body: { detail: { notice: '' } } }],
    ['over-long notice', 'notice', 'x'.repeat(201), { kind: 'refuse', text: '群公告不能超过200个字符！' }],
    ['same invite permission', 'invitePermission', InvitePermission.ADMIN, { kind: 'unchanged' }],
    ['owner-only invites', 'invitePermission', InvitePermission.OWNER_ONLY, { kind: 'send', label: '入群方式', body: { detail: { invitePermission: InvitePermission.OWNER_ONLY } } }],
    ['new avatar', 'avatar', 'group/new.png', { kind: 'send', label: '群头像', body: { avatar: 'group/new.png' } }],
  ] as const)('%s', (_, field, value, plan) => {
    expect(planGroupSave(group, field, value)).toEqual(plan)
  })

  it('an absent invite permission counts as "all members"', () => {
    expect(planGroupSave({ ...group, roomGroup: {} }, 'invitePermission', InvitePermission.ANY)).toEqual({ kind: 'unchanged' })
  })
})

describe('writing an accepted update into the conversation', () => {
  it.each([
    ['name', {}, { name: '登山队' }, { name: '登山队' }],
    ['notice keeps the permission and flags', group, { detail: { notice: '改期' } }, { roomGroup: { ...group.roomGroup, detail: { notice: '改期', invitePermission: InvitePermission.ADMIN } } }],
    ['permission creates a missing detail', {}, { detail: { invitePermission: InvitePermission.ANY } }, { roomGroup: { detail: { invitePermission: InvitePermission.ANY } } }],
  ] as const)('%s', (_, contact, body, patch) => {
    expect(groupUpdatePatch(contact, body)).toEqual(patch)
  })
})

describe('the panel\'s leave button', () => {
  it.each([
    [Role.OWNER, undefined, undefined, 'dissolve'],
    [Role.ADMIN, isTrue.TRUE, undefined, 'leave'],
    [undefined, undefined, undefined, 'leave'],
    [Role.MEMBER, isTrue.FALSE, undefined, 'hide'],
    [Role.OWNER, isTrue.FALSE, isTrue.TRUE, 'none'],
    [Role.MEMBER, isTrue.TRUE, isTrue.TRUE, 'none'],
  ])('role %s, member %s, hot %s: %s', (role, selfExist, hotFlag, action) => {
    expect(sideExitAction({ member: role ? { role } : undefined, selfExist, hotFlag })).toBe(action)
  })
})

describe('member cache', () => {
  it.each([
    [0, 1_000, false],
    [1_000, 1_000 + MEMBER_CACHE_MS - 1, true],
    [1_000, 1_000 + MEMBER_CACHE_MS, false],
  ])('loaded at %s, now %s: fresh %s', (loaded, now, fresh) => {
    expect(memberCacheFresh(loaded, now)).toBe(fresh)
  })
})
