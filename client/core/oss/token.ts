import type { UploadKind, UploadTokenConfig } from './types'
import { getUploadToken } from '../api/res'
import { ResultCode } from '../constants/result-code'
import { currentSession } from '../http/session'
import { UploadFailure } from './failure'

/** The key and token to upload a file of `kind`: the caller's own, else fresh ones from the service. */
export async function obtainToken(kind: UploadKind, given?: UploadTokenConfig, missingText = '上传凭证错误，请重新上传！'): Promise<UploadTokenConfig> {
  let config = given
  if (!config) {
    const reply = await getUploadToken(kind, currentSession().token())
    if (reply.code !== ResultCode.SUCCESS)
      throw new UploadFailure(reply.message)
    config = { key: reply.data.key, uploadToken: reply.data.uploadToken ?? '' }
  }
  if (!config.key || !config.uploadToken)
    throw new UploadFailure(missingText)
  return config
}
