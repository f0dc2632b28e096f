import { ResultCode } from '../constants/result-code'
import { appRouter } from '../router/current'
import { currentSession } from './session'
import { closeAllToasts } from './toast'

const tokenFailureCodes: readonly number[] = [ResultCode.TOKEN_ERR, ResultCode.TOKEN_EXPIRED_ERR, ResultCode.TOKEN_DEVICE_ERR]

/** The message popup signs out once and stays where it is. */
const POPUP_PATH = '/msg'

// One per document: keeps a burst of token failures from signing out more than once at a time.
let signingOut = false

export function isTokenFailure(code: number): boolean {
  return tokenFailureCodes.includes(code)
}

/** Clears the session after a token failure and leads to sign-in (except in the message popup). */
export function signOutForTokenFailure(showToasts: boolean): void {
  if (showToasts)
    closeAllToasts()
  if (signingOut)
    return
  signingOut = true
  currentSession().signOut()
  const router = appRouter()
  if (router?.currentRoute.value.path.toLowerCase() === POPUP_PATH)
    return
  signingOut = false
  void router?.replace('/login')
}

/** Test seam: each test starts as a fresh document. */
export function resetSignOutGuard(): void {
  signingOut = false
}
