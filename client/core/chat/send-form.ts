import type { MessageType } from '@/core/constants/message'

/** JSON body of POST /chat/message. */
export interface SendForm {
  roomId: number
  msgType: MessageType
  content: string
  clientId?: string
  body: Record<string, unknown>
}
