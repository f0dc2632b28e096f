import type { SystemConstant } from '../setting/system-constant'
import { get } from '../http/request'

/** The service's upload and message limits; asked before sign-in, so without a token. */
export function getSystemConstant() {
  return get<SystemConstant>('/res/system/constant', {}, { headers: {} })
}
