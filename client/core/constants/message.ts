export enum MessageType {
  TEXT = 1,
  RECALL = 2,
  IMG = 3,
  FILE = 4,
  SOUND = 5,
  VIDEO = 6,
  EMOJI = 7,
  SYSTEM = 8,
  AI_CHAT = 9,
  DELETE = 10,
  RTC = 11,
  AI_CHAT_REPLY = 12,
  GROUP_NOTICE = 13,
}

/** State of an item of the outgoing message queue. */
export enum MsgSendStatus {
  PENDING = 'pending',
  SENDING = 'sending',
  SUCCESS = 'success',
  ERROR = 'error',
}

/** State of a streamed AI reply; `COTINUE` is the wire name. */
export enum AiReplyStatusEnum {
  START = 0,
  IN_PROGRESS = 1,
  FINISHED = 2,
  ERROR = 3,
  COTINUE = 4,
}
