import type { ChatContext } from './state'
import type { AiReplyBody, ChatContact, ChatMessage } from './types'
import { AiReplyStatusEnum, MessageType } from '@/core/constants/message'
import { RoomType } from '@/core/constants/room'
import { Gender } from '@/core/constants/user'
import { addToCache } from './msg-cache'

export interface AiStreamChunk {
  roomId: number
  msgId: number
  userId: string
  status: AiReplyStatusEnum
  content?: string
  reasoningContent?: string
}

const PREVIEW_MAX_CHARS = 100

function placeholder(chunk: AiStreamChunk): ChatMessage {
  return {
    fromUser: { userId: chunk.userId, nickName: chunk.userId, avatar: '', gender: Gender.DEFAULT },
    message: {
      id: chunk.msgId,
      roomId: chunk.roomId,
      type: MessageType.AI_CHAT_REPLY,
      sendTime: Date.now(),
      content: '',
      body: { status: chunk.status } satisfies AiReplyBody,
    },
  }
}

function previewOf(contact: ChatContact, nickName: string | undefined, text: string): string {
  return contact.type === RoomType.GROUP ? `${nickName || '机器人'}: ${text}` : text
}

/**
 * Grows an AI answer from its stream: START and IN_PROGRESS chunks carry increments, the final
 * states the whole texts. The answer record is added when the room's cache lacks it.
 */
export function createAiStreamHandler({ state }: ChatContext) {
  return function onAiStream(chunk: AiStreamChunk): void {
    const contact = state.contactMap[chunk.roomId]
    if (!contact)
      return
    let record = contact.msgMap[chunk.msgId]
    if (!record) {
      record = placeholder(chunk)
      addToCache(contact, record)
      record = contact.msgMap[chunk.msgId]!
    }
    const body = (record.message.body ??= {}) as AiReplyBody
    body.status = chunk.status
    const nickName = record.fromUser.nickName
    if (chunk.status === AiReplyStatusEnum.START || chunk.status === AiReplyStatusEnum.IN_PROGRESS) {
      if (chunk.status === AiReplyStatusEnum.START) {
        record.message.content = ''
        body.reasoningContent = ''
        contact.text = contact.type === RoomType.GROUP ? `${nickName}: 回答中...` : 'AI回答中...'
      }
      record.message.content = (record.message.content ?? '') + (chunk.content ?? '')
      body.reasoningContent = (body.reasoningContent ?? '') + (chunk.reasoningContent ?? '')
      return
    }
    record.message.content = chunk.content ?? ''
    body.reasoningContent = chunk.reasoningContent ?? ''
    contact.text = previewOf(contact, nickName, record.message.content.slice(0, PREVIEW_MAX_CHARS) || '...')
  }
}
