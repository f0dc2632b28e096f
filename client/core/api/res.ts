import type { UploadKind } from '../oss/types'
import type { SystemConstant } from '../setting/system-constant'
import { authHeaders, deleted, get } from '../http/request'

/** The service's upload and message limits; asked before sign-in, so without a token. */
export function getSystemConstant() {
  return get<SystemConstant>('/res/system/constant', {}, { headers: {} })
}

/** A fresh object key and the token that lets the client upload to it. */
export function getUploadToken(kind: UploadKind, token: string) {
  return get<{ key: string, uploadToken?: string }>(`/res/user/${kind}`, {}, { headers: authHeaders(token) })
}

/** Deletes an object the user uploaded; 20002 when it is already gone. */
export function deleteUploadedFile(key: string, token: string) {
  return deleted<null>('/res/user/files', {}, { headers: authHeaders(token), params: { key } })
}
