import type { ChatMessage } from './types'
import { BaseUrlImg } from '@/core/constants/endpoints'
import { NotificationType } from '@/core/constants/notification'

export interface NotifyFacts {
  userId: string
  mode: NotificationType
  /** On the web, a visible chat needs no notification; the desktop notifies regardless. */
  isWeb: boolean
  isVisible: boolean
  /** Phones show the program's icon instead of the sender's. */
  isMobile: boolean
  isMuted: (roomId: number) => boolean
}

export interface MessageNotice {
  roomId?: number
  title: string
  body: string
  icon: string
}

/**
 * The system notification a pushed message (or friend application) calls for, if any. A friend
 * application carries no conversation; one without a sender raises nothing.
 */
export function noticeOf(payload: unknown, facts: NotifyFacts): MessageNotice | undefined {
  const { fromUser, message } = (payload ?? {}) as Partial<ChatMessage>
  if (!fromUser?.nickName || fromUser.userId === facts.userId || facts.mode !== NotificationType.SYSTEM)
    return undefined
  if ((facts.isWeb && facts.isVisible) || (message?.roomId && facts.isMuted(message.roomId)))
    return undefined
  return {
    roomId: message?.roomId,
    title: fromUser.nickName,
    body: message?.content || '消息通知',
    icon: !facts.isMobile && fromUser.avatar ? `${BaseUrlImg}${fromUser.avatar}` : '/logo.png',
  }
}
