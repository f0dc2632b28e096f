import type { WsMsgList } from './dispatch'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { PushListKey, PushType } from '@/core/constants/push'
import { signOutForTokenFailure } from '@/core/http/session-guard'
import { createDispatcher, UNEMPTIED_LIST_CAP } from './dispatch'

vi.mock('@/core/http/session-guard', () => ({ signOutForTokenFailure: vi.fn() }))

const emptyLists = () => Object.fromEntries(Object.values(PushListKey).map(key => [key, []])) as unknown as WsMsgList
const frame = (type: number, data: unknown) => ({ code: 20000, message: '', data: { type, data } })

let lists: WsMsgList
let notify: ReturnType<typeof vi.fn<(push: { type: number, data: unknown }) => void>>
let heard: Array<[string, unknown]>
const listenAll = (event: string | number | symbol, payload: unknown) => heard.push([String(event), payload])

beforeEach(() => {
  lists = emptyLists()
  notify = vi.fn()
  heard = []
  eventBus.on('*', listenAll)
})

afterEach(() => {
  eventBus.off('*', listenAll)
  vi.restoreAllMocks()
})

function dispatch(...frames: ReturnType<typeof frame>[]) {
  const process = createDispatcher({ lists: () => lists, notify })
  frames.forEach(process)
}

describe('push dispatch', () => {
  it.each([
    [PushType.MESSAGE, PushListKey.newMsg, BusEvent.MESSAGE, 1],
    [PushType.APPLY, PushListKey.applyMsg, BusEvent.APPLY, 1],
    [PushType.RECALL, PushListKey.recallMsg, BusEvent.RECALL, 0],
    [PushType.PIN_CONTACT, PushListKey.pinContactMsg, BusEvent.PIN_CONTACT, 0],
    [PushType.MSG_REACTION, PushListKey.reactionMsg, BusEvent.MSG_REACTION, 0],
  ])('kind %i goes to %s, is announced as %s and notifies %i times', (type, key, event, notices) => {
    const payload = { roomId: 1 }
    dispatch(frame(type, payload))
    expect(lists[key]).toEqual([payload])
    expect(heard).toEqual([[event, payload]])
    expect(notify).toHaveBeenCalledTimes(notices)
  })

  it('an unknown kind (7) lands in `other`, unannounced and silent', () => {
    dispatch(frame(7, { x: 1 }))
    expect(lists.other).toEqual([{ x: 1 }])
    expect(heard).toEqual([])
    expect(notify).not.toHaveBeenCalled()
  })

  it('a frame without data is dropped', () => {
    dispatch({ code: 20000, message: '' } as ReturnType<typeof frame>)
    expect(Object.values(lists).flat()).toEqual([])
  })

  it('a failing handler is logged and the next one still runs', () => {
    const logged = vi.spyOn(console, 'error').mockImplementation(() => {})
    const failing = () => {
      throw new Error('boom')
    }
    eventBus.on(BusEvent.MESSAGE, failing)
    dispatch(frame(PushType.MESSAGE, { roomId: 1 }))
    eventBus.off(BusEvent.MESSAGE, failing)
    expect(logged).toHaveBeenCalledWith('Message handler error for newMsg:', expect.any(Error))
    expect(notify).toHaveBeenCalledTimes(1)
  })

  it('a token-expired push signs out even without a failure code', () => {
    dispatch(frame(PushType.TOKEN_EXPIRED_ERR, null))
    expect(signOutForTokenFailure).toHaveBeenCalled()
  })

  it.each([
    [PushType.AI_STREAM, PushListKey.aiStreamMsg, UNEMPTIED_LIST_CAP],
    [PushType.ONLINE_OFFLINE_NOTIFY, PushListKey.onlineNotice, UNEMPTIED_LIST_CAP],
    [PushType.MESSAGE, PushListKey.newMsg, UNEMPTIED_LIST_CAP + 50],
  ])('kind %i keeps %s at %i entries after a burst', (type, key, kept) => {
    dispatch(...Array.from({ length: UNEMPTIED_LIST_CAP + 50 }, (_, index) => frame(type, { index })))
    expect(lists[key]).toHaveLength(kept)
    expect(lists[key].at(-1)).toEqual({ index: UNEMPTIED_LIST_CAP + 49 })
  })
})
