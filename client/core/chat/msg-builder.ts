import type { SendForm } from './send-form'
import type { ChatFromUser, ChatMessage, MessageBody, ReplyDescriptor } from './types'
import { MessageType } from '@/core/constants/message'
import { isTrue } from '@/core/constants/user'
import { resolveMsgReplyText } from './preview'

type MsgId = number | string
type FormBody = Record<string, any>

/** How the replied message looks in the bar under a queued message; nothing when it is not cached. */
function replyOf(body: FormBody, findMsg: (msgId: MsgId) => ChatMessage | undefined): ReplyDescriptor | undefined {
  const replied = body.replyMsgId === undefined ? undefined : findMsg(body.replyMsgId)
  if (!replied)
    return undefined
  return {
    id: replied.message.id,
    uid: replied.fromUser.userId,
    nickName: replied.fromUser.nickName,
    type: replied.message.type,
    canCallback: isTrue.TRUE,
    gapCount: 0,
    body: resolveMsgReplyText(replied.message),
  }
}

const bodyByType: Partial<Record<MessageType, (body: FormBody, reply: () => ReplyDescriptor | undefined) => MessageBody>> = {
  [MessageType.TEXT]: (body, reply) => ({ urlContentMap: {}, mentionList: body.mentionList ?? [], reply: reply() }),
  [MessageType.IMG]: (body, reply) => ({ url: body.url, size: body.size, width: body.width, height: body.height, reply: reply() }),
  [MessageType.SOUND]: body => ({ url: body.url, second: body.second, translation: body.translation }),
  [MessageType.VIDEO]: body => ({
    url: body.url,
    size: body.size,
    duration: body.duration,
    thumbUrl: body.thumbUrl,
    thumbSize: body.thumbSize,
    thumbWidth: body.thumbWidth,
    thumbHeight: body.thumbHeight,
  }),
  [MessageType.FILE]: body => ({ url: body.url, size: body.size, fileName: body.fileName ?? '其他文件名', mimeType: body.mimeType }),
  [MessageType.AI_CHAT]: body => ({ userIds: body.userIds ?? [], businessCode: body.businessCode }),
  [MessageType.GROUP_NOTICE]: (body, reply) => ({ noticeAll: body.noticeAll ?? isTrue.FALSE, imgList: body.imgList ?? [], reply: reply() }),
}

/** The temporary record shown while a form waits in the outgoing queue. */
export function msgBuilder(
  form: SendForm,
  id: string,
  time: number,
  sender: ChatFromUser,
  findMsg: (msgId: MsgId) => ChatMessage | undefined,
): ChatMessage {
  const build = bodyByType[form.msgType]
  return {
    fromUser: { userId: sender.userId, avatar: sender.avatar, gender: sender.gender, nickName: sender.nickName },
    message: {
      id,
      roomId: form.roomId,
      sendTime: time,
      content: form.content,
      type: form.msgType,
      body: build?.(form.body, () => replyOf(form.body, findMsg)),
    },
    clientId: id,
  }
}
