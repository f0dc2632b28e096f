import type { Component } from 'vue'
import { MessageType } from '@/core/constants/message'
import ChatMsgAiAskMsg from './AiAskMsg.vue'
import ChatMsgAiReplyMsg from './AiReplyMsg.vue'
import ChatMsgDelete from './Delete.vue'
import ChatMsgFile from './File.vue'
import ChatMsgImg from './Img.vue'
import ChatMsgNotice from './Notice.vue'
import ChatMsgOther from './Other.vue'
import ChatMsgRecall from './Recall.vue'
import ChatMsgRTC from './RTC.vue'
import ChatMsgSound from './Sound.vue'
import ChatMsgSystem from './System.vue'
import ChatMsgText from './Text.vue'
import ChatMsgVideo from './Video.vue'

const BODY_BY_TYPE: Readonly<Record<MessageType, Component>> = {
  [MessageType.TEXT]: ChatMsgText,
  [MessageType.RECALL]: ChatMsgRecall,
  [MessageType.IMG]: ChatMsgImg,
  [MessageType.FILE]: ChatMsgFile,
  [MessageType.SOUND]: ChatMsgSound,
  [MessageType.VIDEO]: ChatMsgVideo,
  [MessageType.EMOJI]: ChatMsgOther,
  [MessageType.SYSTEM]: ChatMsgSystem,
  [MessageType.AI_CHAT]: ChatMsgAiAskMsg,
  [MessageType.DELETE]: ChatMsgDelete,
  [MessageType.RTC]: ChatMsgRTC,
  [MessageType.AI_CHAT_REPLY]: ChatMsgAiReplyMsg,
  [MessageType.GROUP_NOTICE]: ChatMsgNotice,
}

/** The component that draws a message type: a missing type as text, an unknown one as "other". */
export function bodyComponentOf(type: MessageType | undefined | null): Component {
  if (type === undefined || type === null)
    return ChatMsgText
  return BODY_BY_TYPE[type] ?? ChatMsgOther
}
