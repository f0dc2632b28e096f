import type { CallTypeEnum } from '@/core/constants/call'
import type { AiReplyStatusEnum, MessageType } from '@/core/constants/message'
import type { ChatRoomRoleEnum, InvitePermission, RoomType } from '@/core/constants/room'
import type { Gender, isTrue } from '@/core/constants/user'

/** Entry of `mentionList`; `displayName` includes the leading "@". */
export interface MentionEntry {
  uid: string
  displayName: string
}

/** Link preview, keyed in `urlContentMap` by the URL as it occurs in the content. */
export interface UrlPreview {
  url: string
  title?: string
  description?: string
  image?: string
  icon?: string
  siteName?: string
  author?: string
  publisher?: string
}

/** The replied message as a sender saw it; `body` is its preview text. */
export interface ReplyDescriptor {
  id: number | string
  uid: string
  nickName: string
  type: MessageType
  canCallback: isTrue
  gapCount: number
  body: string
}

/** A client-side translation of a text body. */
export interface TextTranslation {
  text: string
  [field: string]: unknown
}

interface BodyBase {
  _textTranslation?: TextTranslation
}

export interface TextBody extends BodyBase {
  mentionList?: MentionEntry[]
  urlContentMap?: Record<string, UrlPreview>
  reply?: ReplyDescriptor
  replyMsgId?: number | string
}

export interface ImageBody extends BodyBase {
  /** Object key, or a local "blob" URL while queued. */
  url: string
  size?: number
  width?: number
  height?: number
  reply?: ReplyDescriptor
  showWidth?: number
  showHeight?: number
}

export interface FileBody extends BodyBase {
  url: string
  size?: number
  fileName?: string
  mimeType?: string
  reply?: ReplyDescriptor
}

export interface SoundBody extends BodyBase {
  url: string
  /** Whole seconds. */
  second?: number
  translation?: string
  reply?: ReplyDescriptor
}

export interface VideoBody extends BodyBase {
  url: string
  size?: number
  /** Seconds. */
  duration?: number
  thumbUrl?: string
  thumbSize?: number
  thumbWidth?: number
  thumbHeight?: number
  reply?: ReplyDescriptor
}

/** A robot as an AI question names it. */
export interface AiRobotRef {
  userId?: string
  nickname: string
  avatar: string
}

export interface AiAskBody extends BodyBase {
  userIds?: string[]
  /** 1 text, 2 photo, 3 video. */
  businessCode?: number
  robotList?: AiRobotRef[]
  robotInfo?: AiRobotRef
  reply?: ReplyDescriptor
}

export interface AiReplyBody extends BodyBase {
  status?: AiReplyStatusEnum
  reasoningContent?: string
  /** The question answered; its `uid` is the asker. */
  reply?: ReplyDescriptor
}

export interface RtcBody extends BodyBase {
  type?: CallTypeEnum
  typeText?: string
  senderId?: string
  callId?: string
}

export interface GroupNoticeBody extends BodyBase {
  noticeAll?: isTrue
  imgList?: string[]
  replyMsgId?: number | string
  reply?: ReplyDescriptor
}

/** Body of each message type; RECALL, DELETE, SYSTEM and EMOJI carry none. */
export interface MessageBodyMap {
  [MessageType.TEXT]: TextBody
  [MessageType.IMG]: ImageBody
  [MessageType.FILE]: FileBody
  [MessageType.SOUND]: SoundBody
  [MessageType.VIDEO]: VideoBody
  [MessageType.AI_CHAT]: AiAskBody
  [MessageType.AI_CHAT_REPLY]: AiReplyBody
  [MessageType.RTC]: RtcBody
  [MessageType.GROUP_NOTICE]: GroupNoticeBody
}

export type MessageBody = MessageBodyMap[keyof MessageBodyMap]

/** Element of `message.reactions`; the client adds `isCurrentUser`. */
export interface ReactionSummary {
  emojiType: string
  count: number
  userIds: string[]
  isCurrentUser?: boolean
}

export interface ChatFromUser {
  userId: string
  nickName: string
  avatar: string
  gender?: Gender
}

export interface ChatMessageInfo {
  /** A string while the message waits in the outgoing queue. */
  id: number | string
  roomId: number
  sendTime: number
  content?: string
  type: MessageType
  /** Absent for recalled and deleted messages. */
  body?: MessageBody
  reactions?: ReactionSummary[]
}

/** A message as the service sends it in pages, pushes and send replies. */
export interface ChatMessage {
  fromUser: ChatFromUser
  message: ChatMessageInfo
  /** The sender's temporary id of an outgoing message, echoed back. */
  clientId?: string
  /** Upload handle of a queued message. */
  _ossFile?: unknown
}

/** The record with the body type its message type promises. */
export type ChatMessageOf<T extends keyof MessageBodyMap> = ChatMessage & {
  message: ChatMessageInfo & { type: T, body?: MessageBodyMap[T] }
}

export interface ContactPageInfo {
  cursor?: string
  isLast: boolean
  size: number
}

export interface RoomGroupInfo {
  muteFlag?: isTrue
  addfriendFlag?: isTrue
  detail?: { invitePermission?: InvitePermission, notice?: string, [field: string]: unknown }
  [field: string]: unknown
}

/** Service fields of a conversation. */
export interface ChatContactServer {
  roomId: number
  type: RoomType
  name: string
  avatar: string
  text: string
  activeTime: number
  unreadCount: number
  pinTime?: number | null
  shieldStatus?: isTrue
  noticeStatus?: isTrue
  hotFlag?: isTrue
  selfExist?: isTrue
  targetUid?: string
  lastMsgId?: number
  roomGroup?: RoomGroupInfo
  member?: { role: ChatRoomRoleEnum, [field: string]: unknown }
  saveTime?: number
}

/** Per-room message cache kept on the conversation. */
export interface RoomMessageCache {
  msgMap: Record<string, ChatMessage>
  msgIds: Array<number | string>
  pageInfo: ContactPageInfo
  isReload: boolean
  isLoading: boolean
  isSyncing: boolean
  scrollTopSize: number
  lastSortedIndex: number
}

/** A conversation: the service's record plus its cached timeline. */
export type ChatContact = ChatContactServer & RoomMessageCache

/** What the service sends, possibly with nulls for fields it does not know. */
export type ChatContactPatch = { roomId: number } & { [K in keyof ChatContactServer]?: ChatContactServer[K] | null }

/** Cursor page of the service. */
export interface CursorPage<T> {
  list: T[]
  cursor?: string | null
  isLast: boolean
}
