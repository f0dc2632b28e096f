import type { PushFrame } from './frame'
import { eventBus } from '@/core/bus/event-bus'
import { getPushEvent, getPushListKey, PushListKey, PushType } from '@/core/constants/push'
import { signOutForTokenFailure } from '@/core/http/session-guard'

export type WsMsgList = Record<PushListKey, unknown[]>

/** What each handler of a frame is given. */
export interface PushContext {
  key: PushListKey
  type: PushType
  push: { type: number, data: unknown }
  payload: unknown
}

export type PushHandler = (payload: unknown, context: PushContext) => void

/** Lists nothing empties keep only their newest entries (AI streams send many small chunks). */
export const UNEMPTIED_LIST_CAP = 200

const unemptiedLists: ReadonlySet<PushListKey> = new Set([
  PushListKey.onlineNotice,
  PushListKey.tokenMsg,
  PushListKey.pinContactMsg,
  PushListKey.aiStreamMsg,
  PushListKey.updateContactInfoMsg,
  PushListKey.reactionMsg,
  PushListKey.other,
])

export interface DispatchDeps {
  lists: () => WsMsgList
  /** The new-message and friend-application notification rule. */
  notify: (push: { type: number, data: unknown }) => void
}

/** Runs one frame's handlers in table order; a failing handler is logged and the next one still runs. */
export function createDispatcher({ lists, notify }: DispatchDeps) {
  const append: PushHandler = (payload, { key }) => {
    const list = lists()[key]
    list.push(payload)
    if (unemptiedLists.has(key) && list.length > UNEMPTIED_LIST_CAP)
      list.splice(0, list.length - UNEMPTIED_LIST_CAP)
  }
  const announce: PushHandler = (payload, { type }) => eventBus.emit(getPushEvent(type), payload)
  const notifyUser: PushHandler = (_, { push }) => notify(push)
  // The kind itself says the token is gone, whether or not the frame carries a code.
  const signOut: PushHandler = () => signOutForTokenFailure(true)

  const handlerTable: Readonly<Record<PushType, readonly PushHandler[]>> = {
    [PushType.MESSAGE]: [append, announce, notifyUser],
    [PushType.ONLINE_OFFLINE_NOTIFY]: [append, announce],
    [PushType.RECALL]: [append, announce],
    [PushType.DELETE]: [append, announce],
    [PushType.APPLY]: [append, announce, notifyUser],
    [PushType.MEMBER_CHANGE]: [append, announce],
    [PushType.TOKEN_EXPIRED_ERR]: [append, announce, signOut],
    [PushType.RTC_CALL]: [append, announce],
    [PushType.PIN_CONTACT]: [append, announce],
    [PushType.AI_STREAM]: [append, announce],
    [PushType.UPDATE_CONTACT_INFO]: [append, announce],
    [PushType.MSG_REACTION]: [append, announce],
  }

  return function processWsMessage(frame: PushFrame): void {
    const push = frame.data
    if (!push)
      return
    const handlers = handlerTable[push.type as PushType]
    const key = getPushListKey(push.type)
    if (!handlers) {
      append(push.data, { key, type: push.type, push, payload: push.data })
      return
    }
    const context: PushContext = { key, type: push.type, push, payload: push.data }
    for (const handler of handlers) {
      try {
        handler(push.data, context)
      }
      catch (error) {
        console.error(`Message handler error for ${key}:`, error)
      }
    }
  }
}
