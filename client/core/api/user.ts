import type { UserInfo } from '../user/user-info'
import { authHeaders, deleted, get, put } from '../http/request'

/** The signed-in user's record. */
export function getUserInfo(token: string) {
  return get<UserInfo>('/user/info', {}, { headers: authHeaders(token) })
}

/** Ends the session on the service. */
export function toUserExit(token: string) {
  return deleted<unknown>('/user/exit', {}, { headers: authHeaders(token) })
}

/** Stores the image as the signed-in user's avatar; `data` is its new object key. */
export function putUserAvatar(file: File, token: string) {
  const form = new FormData()
  form.append('file', file)
  return put<string>('/user/info/avatar', form, { headers: authHeaders(token) })
}

/** The own profile's editable fields; only those sent change. */
export interface ProfileChanges { nickname?: string, slogan?: string, gender?: string, birthday?: string }

export function putUserInfo(changes: ProfileChanges, token: string) {
  return put<unknown>('/user/info', changes, { headers: authHeaders(token) })
}
