import { authHeaders, get } from '../http/request'

/** Friend applications not handled yet. */
export function getApplyUnRead(token: string) {
  return get<{ unReadCount: number }>('/chat/user/friend/apply/unread', {}, { headers: authHeaders(token) })
}
