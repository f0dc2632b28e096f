import type { CursorPage } from '../chat/types'
import type { ChatRoomRoleEnum, InvitePermission } from '../constants/room'
import type { isTrue } from '../constants/user'
import { authHeaders, deleted, get, post, put } from '../http/request'

function withToken(token: string) {
  return { headers: authHeaders(token) }
}

export interface GroupListItem {
  roomId: number
  name: string
  avatar: string
}

export interface GroupDetail {
  roomId: number
  groupName: string
  avatar: string
  onlineNum: number
  allUserNum: number
  hotFlag: isTrue
  role?: ChatRoomRoleEnum
  addfriendFlag?: isTrue
  muteFlag?: isTrue
  detail?: { notice?: string, invitePermission?: InvitePermission }
  createTime: number
}

export interface GroupMember {
  userId: string
  nickName: string
  avatar: string
  activeStatus?: number
  roleType?: ChatRoomRoleEnum
}

/** One field per update, as the service takes it. */
export type GroupUpdate
  = | { name: string }
    | { avatar: string }
    | { detail: { notice: string } }
    | { detail: { invitePermission: InvitePermission } }

export function getGroupPage(query: { pageSize: number, cursor?: string }, token: string) {
  return get<CursorPage<GroupListItem>>('/chat/room/group/page', { pageSize: query.pageSize, cursor: query.cursor || undefined }, withToken(token))
}

export function getGroupDetail(roomId: number, token: string) {
  return get<GroupDetail>(`/chat/room/group/${roomId}`, {}, withToken(token))
}

/** Answers how many of the invited joined. */
export function createGroup(body: { avatar: string, uidList: string[] }, token: string) {
  return post<number>('/chat/room/group', body, withToken(token))
}

/** Answers how many of the invited joined. */
export function inviteMembers(body: { roomId: number, uidList: string[] }, token: string) {
  return post<number>('/chat/room/group/member', body, withToken(token))
}

/** Leaves the group; the owner's call dissolves it. */
export function exitGroup(roomId: number, token: string) {
  return deleted<unknown>(`/chat/room/group/member/exit/${roomId}`, {}, withToken(token))
}

export function kickMember(roomId: number, userId: string, token: string) {
  return deleted<unknown>(`/chat/room/group/member/${roomId}/${userId}`, {}, withToken(token))
}

export function addAdmin(roomId: number, userId: string, token: string) {
  return put<unknown>('/chat/room/group/admin', { roomId, userId }, withToken(token))
}

export function revokeAdmin(roomId: number, userId: string, token: string) {
  return deleted<unknown>('/chat/room/group/admin', {}, { ...withToken(token), params: { roomId, userId } })
}

/** 1 when changed. */
export function updateGroup(roomId: number, body: GroupUpdate, token: string) {
  return put<number>(`/chat/room/group/${roomId}`, body, withToken(token))
}

export function setAddFriendFlag(roomId: number, flag: isTrue, token: string) {
  return put<unknown>(`/chat/contact/notice/addFriend/${roomId}/${flag}`, {}, withToken(token))
}
