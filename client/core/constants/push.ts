import { BusEvent } from './bus-event'

/** Field `type` of every frame the service pushes; 7 is unassigned. */
export enum PushType {
  MESSAGE = 1,
  ONLINE_OFFLINE_NOTIFY = 2,
  RECALL = 3,
  APPLY = 4,
  MEMBER_CHANGE = 5,
  TOKEN_EXPIRED_ERR = 6,
  DELETE = 8,
  RTC_CALL = 9,
  PIN_CONTACT = 10,
  AI_STREAM = 11,
  UPDATE_CONTACT_INFO = 12,
  MSG_REACTION = 13,
}

/** The per-kind lists pushed payloads are appended to. */
export enum PushListKey {
  newMsg = 'newMsg',
  onlineNotice = 'onlineNotice',
  recallMsg = 'recallMsg',
  applyMsg = 'applyMsg',
  memberMsg = 'memberMsg',
  tokenMsg = 'tokenMsg',
  deleteMsg = 'deleteMsg',
  rtcMsg = 'rtcMsg',
  pinContactMsg = 'pinContactMsg',
  aiStreamMsg = 'aiStreamMsg',
  updateContactInfoMsg = 'updateContactInfoMsg',
  reactionMsg = 'reactionMsg',
  other = 'other',
}

export const pushEventMap: Readonly<Record<PushType, BusEvent>> = {
  [PushType.MESSAGE]: BusEvent.MESSAGE,
  [PushType.ONLINE_OFFLINE_NOTIFY]: BusEvent.ONLINE_OFFLINE_NOTIFY,
  [PushType.RECALL]: BusEvent.RECALL,
  [PushType.APPLY]: BusEvent.APPLY,
  [PushType.MEMBER_CHANGE]: BusEvent.MEMBER_CHANGE,
  [PushType.TOKEN_EXPIRED_ERR]: BusEvent.TOKEN_EXPIRED_ERR,
  [PushType.DELETE]: BusEvent.DELETE,
  [PushType.RTC_CALL]: BusEvent.RTC_CALL,
  [PushType.PIN_CONTACT]: BusEvent.PIN_CONTACT,
  [PushType.AI_STREAM]: BusEvent.AI_STREAM,
  [PushType.UPDATE_CONTACT_INFO]: BusEvent.UPDATE_CONTACT_INFO,
  [PushType.MSG_REACTION]: BusEvent.MSG_REACTION,
}

export const pushListKeyMap: Readonly<Record<PushType, PushListKey>> = {
  [PushType.MESSAGE]: PushListKey.newMsg,
  [PushType.ONLINE_OFFLINE_NOTIFY]: PushListKey.onlineNotice,
  [PushType.RECALL]: PushListKey.recallMsg,
  [PushType.APPLY]: PushListKey.applyMsg,
  [PushType.MEMBER_CHANGE]: PushListKey.memberMsg,
  [PushType.TOKEN_EXPIRED_ERR]: PushListKey.tokenMsg,
  [PushType.DELETE]: PushListKey.deleteMsg,
  [PushType.RTC_CALL]: PushListKey.rtcMsg,
  [PushType.PIN_CONTACT]: PushListKey.pinContactMsg,
  [PushType.AI_STREAM]: PushListKey.aiStreamMsg,
  [PushType.UPDATE_CONTACT_INFO]: PushListKey.updateContactInfoMsg,
  [PushType.MSG_REACTION]: PushListKey.reactionMsg,
}

function isKnownPushType(type: number): type is PushType {
  return Object.hasOwn(pushEventMap, type)
}

/** The bus event of a pushed kind; kinds this client does not know are announced as "chat-other". */
export function getPushEvent(type: number): BusEvent {
  return isKnownPushType(type) ? pushEventMap[type] : BusEvent.OTHER
}

/** The list a pushed kind is appended to; unknown kinds go to `other`. */
export function getPushListKey(type: number): PushListKey {
  return isKnownPushType(type) ? pushListKeyMap[type] : PushListKey.other
}

/** Field `type` of frames the client sends. */
export enum ClientFrameType {
  CHECK_TOKEN = 1,
  HEARTBEAT = 2,
}

/** Field `changeType` of a member-change push. */
export enum MemberChangeType {
  JOIN = 1,
  LEAVE = 2,
  /** the group was dissolved */
  DEL = 3,
}
