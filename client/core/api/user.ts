import type { UserInfo } from '../user/user-info'
import { authHeaders, deleted, get } from '../http/request'

/** The signed-in user's record. */
export function getUserInfo(token: string) {
  return get<UserInfo>('/user/info', {}, { headers: authHeaders(token) })
}

/** Ends the session on the service. */
export function toUserExit(token: string) {
  return deleted<unknown>('/user/exit', {}, { headers: authHeaders(token) })
}
