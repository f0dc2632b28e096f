import type { FriendControl } from './store'
import { ChatApplyStatusType } from '../constants/friend'

/** A pushed friend-application notice, as far as this client reads it. */
export interface ApplyNotice {
  applyId?: number
  /** the other side: the applicant of a new application, the other friend of an accepted one */
  uid?: string
  status?: ChatApplyStatusType
  unReadCount?: number
}

/**
 * What an application notice means for the friend list: an accepted application (either side, any
 * device) makes a new friend, so the list reloads; a new or pending one changes nothing there.
 */
export function friendControlOf(notice: ApplyNotice | null | undefined): FriendControl | undefined {
  if (notice?.status !== ChatApplyStatusType.Argee || notice.uid === undefined || notice.uid === null)
    return undefined
  return { type: 'add', payload: { userId: String(notice.uid) } }
}
