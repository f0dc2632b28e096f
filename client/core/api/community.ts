import type { Gender } from '../constants/user'
import { authHeaders, get } from '../http/request'

/** What anyone signed in may read of a user. */
export interface PublicProfile {
  id: string
  nickname: string
  avatar: string
  slogan: string
  gender: Gender | string
  birthday: string
  lastLoginTime: string
}

export function getPublicProfile(userId: string, token: string) {
  return get<PublicProfile>(`/community/user/${userId}`, {}, { headers: authHeaders(token) })
}
