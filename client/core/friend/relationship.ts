import { ChatApplyStatusType } from '../constants/friend'

export type Relationship = 'self' | 'friend' | 'stranger'

export type UserAction = 'delete' | 'message' | 'apply'

/** Whose panel it is decides the buttons: none for oneself, delete and message for a friend. */
export function relationshipOf(viewerId: string, userId: string, isFriend: boolean): Relationship {
  if (String(viewerId) === String(userId))
    return 'self'
  return isFriend ? 'friend' : 'stranger'
}

const actionsByRelationship: Readonly<Record<Relationship, readonly UserAction[]>> = {
  self: [],
  friend: ['delete', 'message'],
  stranger: ['apply'],
}

export function userActions(relationship: Relationship): readonly UserAction[] {
  return actionsByRelationship[relationship]
}

export const applyStatusText: Readonly<Record<ChatApplyStatusType, string>> = {
  [ChatApplyStatusType.Load]: '待处理',
  [ChatApplyStatusType.Argee]: '已同意',
  [ChatApplyStatusType.Reject]: '已拒绝',
}

export const GREETING_MAX = 50

/** Why a greeting cannot be sent, or nothing. */
export function greetingRefusal(greeting: string): string | undefined {
  const length = [...greeting.trim()].length
  if (!length)
    return '申请理由不能为空！'
  return length > GREETING_MAX ? '申请理由1-50字符！' : undefined
}
