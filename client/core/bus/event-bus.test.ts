import { afterEach, describe, expect, it } from 'vitest'
import { BusEvent } from '../constants/bus-event'
import { eventBus } from './event-bus'

afterEach(() => {
  eventBus.all.clear()
})

describe('event bus', () => {
  it('calls the handlers in registration order, then the "*" handlers with name and payload', () => {
    const calls: unknown[] = []
    eventBus.on('*', (name, payload) => calls.push(['*', name, payload]))
    eventBus.on(BusEvent.WS_SYNC, payload => calls.push(['first', payload]))
    eventBus.on(BusEvent.WS_SYNC, payload => calls.push(['second', payload]))
    eventBus.on(BusEvent.CHAT_WS_RELOAD, () => calls.push(['other event']))

    const payload = { lastDisconnectTime: 1, reconnectTime: 2 }
    eventBus.emit(BusEvent.WS_SYNC, payload)

    expect(calls).toEqual([['first', payload], ['second', payload], ['*', 'chat-ws-sync', payload]])
  })

  it('runs on a copy of the list: removals and additions during an emit take effect on the next one', () => {
    const calls: string[] = []
    const last = () => calls.push('last')
    const once = () => {
      calls.push('once')
      eventBus.off(BusEvent.CHAT_WS_RELOAD, once)
      eventBus.off(BusEvent.CHAT_WS_RELOAD, last)
      eventBus.on(BusEvent.CHAT_WS_RELOAD, () => calls.push('added'))
    }
    eventBus.on(BusEvent.CHAT_WS_RELOAD, once)
    eventBus.on(BusEvent.CHAT_WS_RELOAD, () => calls.push('middle'))
    eventBus.on(BusEvent.CHAT_WS_RELOAD, last)

    eventBus.emit(BusEvent.CHAT_WS_RELOAD)
    expect(calls).toEqual(['once', 'middle', 'last'])

    calls.length = 0
    eventBus.emit(BusEvent.CHAT_WS_RELOAD)
    expect(calls).toEqual(['middle', 'added'])
  })

  it('off removes one handler, or every handler of the event when none is named', () => {
    const calls: string[] = []
    const a = () => calls.push('a')
    const b = () => calls.push('b')
    eventBus.on(BusEvent.VIDEO_READY, a)
    eventBus.on(BusEvent.VIDEO_READY, b)
    eventBus.on(BusEvent.MSG_FORM, () => calls.push('form'))

    eventBus.off(BusEvent.VIDEO_READY, a)
    eventBus.emit(BusEvent.VIDEO_READY)
    expect(calls).toEqual(['b'])

    calls.length = 0
    eventBus.off(BusEvent.VIDEO_READY)
    eventBus.emit(BusEvent.VIDEO_READY)
    eventBus.emit(BusEvent.MSG_FORM)
    expect(calls).toEqual(['form'])
  })
})
