import { ResultCode, resultMessageMap } from '../constants/result-code'
import { isTokenFailure, signOutForTokenFailure } from './session-guard'
import { replaceErrorToasts, showErrorToast } from './toast'

/** Every JSON answer of the service. */
export interface ApiEnvelope<T = unknown> {
  /** a `ResultCode`; 20000 is success */
  code: number
  message: string
  data: T
}

/** Longer service messages are replaced by their code's own message so toasts stay short. */
const MAX_TOAST_MESSAGE_LENGTH = 50

export function isApiEnvelope(value: unknown): value is ApiEnvelope {
  return typeof value === 'object' && value !== null && typeof (value as ApiEnvelope).code === 'number'
}

/**
 * True when the caller may treat the answer as good. Shows the service's message for failures and signs
 * out on token failures; also run on every push frame.
 */
export function checkEnvelope(envelope: Pick<ApiEnvelope, 'code' | 'message'>, showToasts = true): boolean {
  const { code } = envelope
  const codeMessage = code === ResultCode.SUCCESS ? '' : resultMessageMap[code] ?? ''
  if (isTokenFailure(code)) {
    signOutForTokenFailure(showToasts)
    return false
  }
  if (code === ResultCode.STATUS_OFF_ERR) {
    if (showToasts)
      showErrorToast('账号被禁用，请联系管理员！')
    return false
  }
  if (!codeMessage)
    return true
  if (showToasts) {
    const message = String(envelope.message ?? '')
    replaceErrorToasts(message.length <= MAX_TOAST_MESSAGE_LENGTH ? message : codeMessage)
  }
  return false
}
