import type { SendForm } from './send-form'
import type { QueueOptions, SendMsg } from './send-queue'
import type { TextPart } from './text-part'
import type { ChatMessage } from './types'
import type { ApiEnvelope } from '@/core/http/envelope'
import type { OssFile, UploadOptions, UploadResult } from '@/core/oss/types'
import { MessageType } from '@/core/constants/message'

export type AttachmentKind = 'image' | 'video' | 'file' | 'sound'

/** A file the composer holds: a chip of the input, or the voice recording. */
export interface Attachment {
  kind: AttachmentKind
  handle: OssFile
  /** a voice recording's whole seconds */
  second?: number
}

export interface ComposedMessage {
  /** the composer's base form: room, type (TEXT or SOUND) and body (mentions, reply) */
  msgForm: SendForm
  textPart: TextPart
  /** voice recording first, then images, files and videos */
  attachments: Attachment[]
  maxLength: (type: MessageType) => number | undefined
}

export interface ComposeSendDeps {
  token: () => string
  now: () => number
  nextId: (now: number) => string
  upload: (handle: OssFile, options: UploadOptions) => Promise<UploadResult>
  post: (form: SendForm, token: string) => Promise<ApiEnvelope<ChatMessage | null>>
  enqueue: (time: number, form: SendForm, sendMsg: SendMsg, options: QueueOptions) => unknown
  isQueued: (id: string) => boolean
  warn: (text: string) => void
}

export type ComposeOutcome = { status: 'queued' } | { status: 'empty' } | { status: 'refused', reason: string }

const typeOfKind: Record<AttachmentKind, MessageType> = {
  image: MessageType.IMG,
  video: MessageType.VIDEO,
  file: MessageType.FILE,
  sound: MessageType.SOUND,
}

const characterCount = (text: string): number => Array.from(text).length

/** Body fields of an attachment: local addresses while queued, object keys once uploaded. */
export function attachmentFields(attachment: Attachment, uploaded: boolean): Record<string, unknown> {
  const { handle } = attachment
  const cover = handle.children?.[0]
  const address = (file?: OssFile): string => (uploaded ? file?.key : file?.id) ?? ''
  const size = handle.file?.size ?? 0
  switch (attachment.kind) {
    case 'image':
      return { url: address(handle), width: handle.width ?? 0, height: handle.height ?? 0, size }
    case 'video':
      return {
        url: address(handle),
        size,
        // The service takes whole seconds; the element reports fractions.
        duration: Math.round(handle.duration ?? 0),
        thumbUrl: address(cover),
        thumbSize: handle.thumbSize ?? cover?.file?.size ?? 0,
        thumbWidth: handle.thumbWidth ?? cover?.width ?? 0,
        thumbHeight: handle.thumbHeight ?? cover?.height ?? 0,
      }
    case 'file':
      return { fileName: handle.file?.name ?? '', url: address(handle), size, mimeType: handle.file?.type }
    case 'sound':
      return { url: address(handle), second: attachment.second ?? 0 }
  }
}

/**
 * Turns what the composer holds into queued forms. With attachments the text travels as the caption
 * of the last one; a refused or empty text queues nothing, so the composer keeps what was written.
 */
export function queueComposedMessage(composed: ComposedMessage, deps: ComposeSendDeps): ComposeOutcome {
  const { msgForm, textPart, attachments } = composed
  // The session's token at the time of queueing: a later sign-in never sends these forms.
  const token = deps.token()

  if (!attachments.length) {
    if (!textPart.content.trim())
      return { status: 'empty' }
    const limit = composed.maxLength(textPart.msgType)
    if (limit !== undefined && characterCount(textPart.content) > limit)
      return { status: 'refused', reason: `消息长度不能超过${limit}字！` }
    const now = deps.now()
    const form: SendForm = {
      roomId: msgForm.roomId,
      msgType: textPart.msgType,
      content: textPart.content,
      clientId: deps.nextId(now),
      body: { ...msgForm.body, ...textPart.body },
    }
    deps.enqueue(now, form, () => deps.post(form, token), {})
    return { status: 'queued' }
  }

  attachments.forEach((attachment, index) => {
    const now = deps.now()
    const isVoice = attachment.kind === 'sound'
    const caption = index === attachments.length - 1 && !isVoice ? textPart : undefined
    const base = {
      roomId: msgForm.roomId,
      msgType: typeOfKind[attachment.kind],
      // The input puts a space after each chip; a caption is what was written, not those.
      content: caption?.content.trim() ?? '',
      clientId: deps.nextId(now),
    }
    const body = isVoice ? msgForm.body : { ...msgForm.body, ...caption?.body }
    const preview: SendForm = { ...base, body: { ...body, ...attachmentFields(attachment, false) } }
    const sendMsg: SendMsg = async () => {
      const result = await deps.upload(attachment.handle, isVoice ? { customUploadType: 'sound' } : {})
      if (!result.success) {
        deps.warn(result.error || '上传失败，请稍后再试！')
        return undefined
      }
      // Cleared (signed out) while uploading: the form is not posted.
      if (!deps.isQueued(base.clientId))
        return undefined
      return deps.post({ ...base, body: { ...body, ...attachmentFields(attachment, true) } }, token)
    }
    deps.enqueue(now, preview, sendMsg, { ossFile: attachment.handle })
  })
  return { status: 'queued' }
}
