import type { GroupUpdate } from '../api/group'
import type { ChatContactServer } from '../chat/types'
import { ChatRoomRoleEnum, InvitePermission } from '../constants/room'
import { isTrue } from '../constants/user'
import { roleOf } from './roles'

export type GroupField = 'name' | 'notice' | 'avatar' | 'invitePermission'

export const GROUP_NAME_MAX = 30
export const GROUP_NOTICE_MAX = 200
/** The chat page keeps a room's member list this long before loading it again. */
export const MEMBER_CACHE_MS = 300_000

export const groupFieldLabels: Readonly<Record<GroupField, string>> = {
  name: '群名称',
  notice: '群公告',
  avatar: '群头像',
  invitePermission: '入群方式',
}

type GroupContact = Pick<ChatContactServer, 'name' | 'avatar' | 'roomGroup' | 'member' | 'selfExist' | 'hotFlag'>

/** Only a current owner changes the group; the service refuses everyone else too. */
export function canEditGroup(contact: Pick<GroupContact, 'member' | 'selfExist'>): boolean {
  return contact.selfExist !== isTrue.FALSE && roleOf(contact.member?.role) === ChatRoomRoleEnum.OWNER
}

/** The field's value as the conversation holds it now. */
export function currentGroupValue(contact: GroupContact, field: GroupField): string | InvitePermission {
  switch (field) {
    case 'name': return contact.name ?? ''
    case 'avatar': return contact.avatar ?? ''
    case 'notice': return contact.roomGroup?.detail?.notice ?? ''
    case 'invitePermission': return contact.roomGroup?.detail?.invitePermission ?? InvitePermission.ANY
  }
}

export type GroupSave
  = | { kind: 'refuse', text: string }
    | { kind: 'unchanged' }
    | { kind: 'send', body: GroupUpdate, label: string }

/** What saving an edited field does: refuse it, end editing quietly, or send one update. */
export function planGroupSave(contact: GroupContact, field: GroupField, value: string | InvitePermission): GroupSave {
  const text = typeof value === 'string' ? value.trim() : value
  if (field === 'name' && !text)
    return { kind: 'refuse', text: '请输入内容！' }
  if (field === 'name' && String(text).length > GROUP_NAME_MAX)
    return { kind: 'refuse', text: `群名称不能超过${GROUP_NAME_MAX}个字符！` }
  if (field === 'notice' && String(text).length > GROUP_NOTICE_MAX)
    return { kind: 'refuse', text: `群公告不能超过${GROUP_NOTICE_MAX}个字符！` }
  if (field === 'avatar' && !text)
    return { kind: 'refuse', text: '请选择图片！' }
  if (text === currentGroupValue(contact, field))
    return { kind: 'unchanged' }
  const label = groupFieldLabels[field]
  switch (field) {
    case 'name': return { kind: 'send', body: { name: String(text) }, label }
    case 'avatar': return { kind: 'send', body: { avatar: String(text) }, label }
    case 'notice': return { kind: 'send', body: { detail: { notice: String(text) } }, label }
    case 'invitePermission': return { kind: 'send', body: { detail: { invitePermission: text as InvitePermission } }, label }
  }
}

/** The conversation fields an accepted update changes; the group detail keeps its other fields. */
export function groupUpdatePatch(contact: Pick<ChatContactServer, 'roomGroup'>, body: GroupUpdate): Partial<Pick<ChatContactServer, 'name' | 'avatar' | 'roomGroup'>> {
  if ('name' in body)
    return { name: body.name }
  if ('avatar' in body)
    return { avatar: body.avatar }
  const roomGroup = contact.roomGroup ?? {}
  return { roomGroup: { ...roomGroup, detail: { ...roomGroup.detail, ...body.detail } } }
}

export type SideExitAction = 'dissolve' | 'leave' | 'hide' | 'none'

/** The chat page's button: hot groups have none; a former member may only hide the chat. */
export function sideExitAction(contact: Pick<GroupContact, 'member' | 'selfExist' | 'hotFlag'>): SideExitAction {
  if (contact.hotFlag === isTrue.TRUE)
    return 'none'
  if (contact.selfExist === isTrue.FALSE)
    return 'hide'
  return roleOf(contact.member?.role) === ChatRoomRoleEnum.OWNER ? 'dissolve' : 'leave'
}

/** A member list loaded within the cache time is shown as it is. */
export function memberCacheFresh(lastLoadTime: number, now: number): boolean {
  return lastLoadTime > 0 && now - lastLoadTime < MEMBER_CACHE_MS
}
