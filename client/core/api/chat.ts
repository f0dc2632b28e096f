import type { SendForm } from '../chat/send-form'
import type { ChatContactServer, ChatMessage, CursorPage, ReactionSummary } from '../chat/types'
import { authHeaders, deleted, get, post, put } from '../http/request'

function withToken(token: string) {
  return { headers: authHeaders(token) }
}

/** Cursor page of conversations; the cursor is left out on the first page. */
export function getContactPage(query: { pageSize: number, cursor?: string }, token: string) {
  return get<CursorPage<ChatContactServer>>('/chat/contact/page', cursorQuery(query), withToken(token))
}

/** Group rooms, and any room whose type is unknown. */
export function getContactDetail(roomId: number, token: string) {
  return get<ChatContactServer | null>(`/chat/contact/${roomId}`, {}, withToken(token))
}

/** Private and AI rooms. */
export function getSelfContactDetail(roomId: number, token: string) {
  return get<ChatContactServer | null>(`/chat/contact/self/room/${roomId}`, {}, withToken(token))
}

/** The private room with a user; 20002 when that conversation was deleted. */
export function getContactByUser(userId: string, token: string) {
  return get<ChatContactServer | null>(`/chat/contact/self/${userId}`, {}, withToken(token))
}

export function restoreFriendContact(userId: string, token: string) {
  return put<ChatContactServer | null>(`/chat/contact/friend/restore/${userId}`, {}, withToken(token))
}

export function restoreGroupContact(roomId: number, token: string) {
  return put<ChatContactServer | null>(`/chat/contact/group/restore/${roomId}`, {}, withToken(token))
}

/** Hides the conversation; its history stays. */
export function deleteContact(roomId: number, token: string) {
  return deleted<unknown>(`/chat/contact/${roomId}`, {}, withToken(token))
}

export function setContactPin(roomId: number, status: 0 | 1, token: string) {
  return put<{ roomId: number, pinTime: number | null }>(`/chat/contact/pin/${roomId}/${status}`, {}, withToken(token))
}

export function setContactShield(roomId: number, status: 0 | 1, token: string) {
  return put<{ roomId: number, shieldStatus?: number | null, noticeStatus?: number | null }>(
    `/chat/contact/notice/shield/${roomId}/${status}`,
    {},
    withToken(token),
  )
}

export function getMessagePage(query: { roomId: number, pageSize: number, cursor?: string }, token: string) {
  return get<CursorPage<ChatMessage>>('/chat/message/page', cursorQuery(query), withToken(token))
}

/** The stored record echoes the form's `clientId`. */
export function sendMessage(form: SendForm, token: string) {
  return post<ChatMessage | null>('/chat/message', form, withToken(token))
}

export function markRoomRead(roomId: number, token: string) {
  return put<unknown>(`/chat/message/msg/read/${roomId}`, {}, withToken(token))
}

export function recallMessage(roomId: number, msgId: number | string, token: string) {
  return put<unknown>(`/chat/message/recall/${roomId}/${msgId}`, {}, withToken(token))
}

/** Group owners and admins only. */
export function deleteMessage(roomId: number, msgId: number | string, token: string) {
  return deleted<unknown>(`/chat/message/recall/${roomId}/${msgId}`, {}, withToken(token))
}

export function toggleMessageReaction(roomId: number, body: { msgId: number | string, emojiType: string }, token: string) {
  return put<{ msgId: number, reactions: ReactionSummary[] }>(`/chat/message/msg/${roomId}/reaction`, body, withToken(token))
}

export interface GroupMemberRecord { userId: string, nickName: string, avatar: string, role: number, username?: string }

export function getGroupMembers(roomId: number, token: string) {
  return get<GroupMemberRecord[]>(`/chat/room/group/member/list/${roomId}`, {}, withToken(token))
}

export interface RoomRobotRecord { userId: string, nickname: string, nickName?: string, username?: string, avatar: string }

/** Robots that may be asked in the room. */
export function getRoomRobots(roomId: number, token: string) {
  return get<RoomRobotRecord[]>(`/chat/ai/robot/list/${roomId}`, {}, withToken(token))
}

/** An empty cursor means the first page and is left out. */
function cursorQuery<T extends { cursor?: string }>(query: T): T {
  return { ...query, cursor: query.cursor || undefined }
}
