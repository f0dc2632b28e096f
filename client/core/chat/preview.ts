import type { ChatMessageInfo, FileBody, RtcBody, SoundBody } from './types'
import { MessageType } from '@/core/constants/message'

const SECONDS_PER_MINUTE = 60

/** Voice length: 59 → 59", 75 → 1'15"; empty for 0 or unknown. Hour-long records keep counting minutes. */
export function formatDurationLabel(seconds?: number): string {
  if (!seconds || seconds <= 0)
    return ''
  const whole = Math.floor(seconds)
  if (whole < SECONDS_PER_MINUTE)
    return `${whole}"`
  return `${Math.floor(whole / SECONDS_PER_MINUTE)}'${whole % SECONDS_PER_MINUTE}"`
}

type PreviewSource = Pick<ChatMessageInfo, 'type' | 'content' | 'body'>

const previewByType: Partial<Record<MessageType, (content: string, body: unknown) => string>> = {
  [MessageType.SOUND]: (_, body) => `[语音] ${formatDurationLabel((body as SoundBody | undefined)?.second)}`,
  [MessageType.IMG]: content => `[图片] ${content}`,
  [MessageType.FILE]: (content, body) => `[文件] ${(body as FileBody | undefined)?.fileName ?? ''} ${content}`,
  [MessageType.VIDEO]: content => `[视频] ${content}`,
  [MessageType.RTC]: (content, body) => `[${(body as RtcBody | undefined)?.typeText || '通讯聊天'}] ${content}`,
}

/** The text that stands for a message in lists, reply bars and notifications. */
export function resolveMsgReplyText(message: PreviewSource): string {
  const content = message.content ?? ''
  const byType = previewByType[message.type]
  return byType ? byType(content, message.body) : content
}
