import type { CursorPage } from '../chat/types'
import type { ChatApplyStatusType } from '../constants/friend'
import type { UserType } from '../constants/user'
import { authHeaders, deleted, get, post, put } from '../http/request'

function withToken(token: string) {
  return { headers: authHeaders(token) }
}

/** A page counted by number; `isLast` is the service's own end mark. */
export interface NumberPage<T> {
  records: T[]
  total: number
  pages?: number
  size?: number
  current: number
  isLast?: boolean
}

export interface FriendItem {
  userId: string
  nickName: string
  avatar: string
  type?: UserType
  activeStatus?: number
}

export interface UserSearchItem {
  id: string
  username: string
  nickname: string
  avatar: string
}

export interface FriendApplication {
  applyId: number
  userId: string
  user: { nickName: string, avatar: string }
  msg: string
  createTime: number
  status: ChatApplyStatusType
}

/** Friend applications not handled yet. */
export function getApplyUnRead(token: string) {
  return get<{ unReadCount: number }>('/chat/user/friend/apply/unread', {}, withToken(token))
}

/** Cursor page of friends; the cursor is left out on the first page. */
export function getFriendPage(query: { pageSize: number, cursor?: string }, token: string) {
  return get<CursorPage<FriendItem>>('/chat/user/friend/page', { pageSize: query.pageSize, cursor: query.cursor || undefined }, withToken(token))
}

/** The user's own friends matching a word; pages count from 1. */
export function searchFriends(page: number, size: number, keyWord: string, token: string) {
  return post<NumberPage<FriendItem>>(`/chat/user/friend/page/${page}/${size}`, { keyWord }, withToken(token))
}

/** Any user matching a word; pages count from 1. */
export function searchUsers(page: number, size: number, keyWord: string, token: string) {
  return post<NumberPage<UserSearchItem>>(`/chat/user/friend/user/${page}/${size}`, { keyWord }, withToken(token))
}

/** Received applications; listing them marks them read. */
export function getApplyPage(page: number, size: number, token: string) {
  return get<NumberPage<FriendApplication>>('/chat/user/friend/apply/page', { page, size }, withToken(token))
}

export function addFriendApply(body: { msg: string, targetUid: string }, token: string) {
  return post<unknown>('/chat/user/friend/apply', body, withToken(token))
}

export function acceptFriendApply(applyId: number, token: string) {
  return put<unknown>('/chat/user/friend/apply', { applyId }, withToken(token))
}

export function rejectFriendApply(applyId: number, token: string) {
  return deleted<unknown>('/chat/user/friend/apply', { applyId }, withToken(token))
}

export function checkFriends(uidList: string[], token: string) {
  return post<{ checkedList: Array<{ uid: string, isFriend: 0 | 1 }> }>('/chat/user/friend/check', { uidList }, withToken(token))
}

/** 1 when the friendship ended. */
export function deleteFriend(userId: string, token: string) {
  return deleted<number>(`/chat/user/friend/${userId}`, {}, withToken(token))
}
