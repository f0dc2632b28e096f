import type { SocketAdapter } from './socket-adapter'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { ChannelStatus } from '@/core/constants/channel-status'
import { createConnection } from './connection'
import { createHostAdapter } from './host-adapter'

/** A transport the test drives by hand. */
function scriptedAdapter() {
  let report: (status: ChannelStatus) => void = () => {}
  const adapter: SocketAdapter = {
    connect: vi.fn(async () => report(ChannelStatus.OPEN)),
    disconnect: vi.fn(async () => report(ChannelStatus.SAFE_CLOSE)),
    send: vi.fn(),
    onMessage: vi.fn(),
    onStatusChange: (handler) => { report = handler },
    onError: vi.fn(),
    getStatus: () => ChannelStatus.OPEN,
    dispose: vi.fn(),
  }
  return { adapter, drop: () => report(ChannelStatus.SAFE_CLOSE) }
}

beforeEach(() => {
  vi.useFakeTimers({ now: 1_000_000 })
})

afterEach(() => {
  vi.useRealTimers()
  eventBus.all.clear()
})

describe('wS_SYNC', () => {
  it.each([
    ['the first connection', undefined, []],
    ['a reconnection 150 ms after the drop', 150, []],
    ['a reconnection exactly 200 ms after', 200, [{ lastDisconnectTime: 1_000_000, reconnectTime: 1_000_200 }]],
    ['a reconnection 250 ms after', 250, [{ lastDisconnectTime: 1_000_000, reconnectTime: 1_000_250 }]],
  ])('%s', async (_case, gap, expected) => {
    const synced: unknown[] = []
    eventBus.on(BusEvent.WS_SYNC, payload => synced.push(payload))
    const scripted = scriptedAdapter()
    const connection = createConnection(false, () => scripted.adapter)
    if (gap !== undefined) {
      await connection.connect('ws://x/')
      synced.length = 0
      scripted.drop()
      vi.advanceTimersByTime(gap)
    }
    expect(await connection.connect('ws://x/')).toBe(true)
    expect(synced).toEqual(expected)
  })

  it('a restart that closes a dropped channel first still re-synchronises', async () => {
    const synced: unknown[] = []
    eventBus.on(BusEvent.WS_SYNC, payload => synced.push(payload))
    const scripted = scriptedAdapter()
    const connection = createConnection(false, () => scripted.adapter)
    await connection.connect('ws://x/')
    scripted.drop()
    vi.advanceTimersByTime(5000)
    await connection.disconnect()
    expect(await connection.connect('ws://x/')).toBe(true)
    expect(synced).toEqual([{ lastDisconnectTime: 1_000_000, reconnectTime: 1_005_000 }])
  })

  it('a failed connect ends closed', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    const scripted = scriptedAdapter()
    scripted.adapter.connect = vi.fn(async () => {
      throw new Error('refused')
    })
    const connection = createConnection(false, () => scripted.adapter)
    expect(await connection.connect('ws://x/')).toBe(false)
    expect(connection.status.value).toBe(ChannelStatus.CLOSE)
  })
})

describe('host transport', () => {
  function hostWithSocket() {
    const handlers: Record<string, (payload: unknown) => void> = {}
    const invoke = vi.fn(async (command: string) => (command === 'websocket|connect' ? 7 : null))
    window.__LUMIVALE_HOST__ = {
      label: 'main',
      invoke,
      listen: vi.fn(async (event: string, handler: (payload: unknown) => void) => {
        handlers[event] = handler
        return () => delete handlers[event]
      }),
      emit: vi.fn(),
      emitTo: vi.fn(),
    }
    return { invoke, push: (payload: unknown) => handlers['websocket://7']?.(payload), handlers }
  }

  afterEach(() => {
    delete window.__LUMIVALE_HOST__
  })

  it.each([
    ['a reset without closing handshake', { type: 'Error', data: 'WebSocket protocol error: Connection reset without closing handshake' }, ChannelStatus.SAFE_CLOSE, false],
    ['another protocol error', { type: 'Error', data: 'WebSocket protocol error: invalid frame' }, ChannelStatus.CLOSE, true],
    ['a close', { type: 'Close', data: { code: 1000, reason: '' } }, ChannelStatus.SAFE_CLOSE, false],
    ['an unknown kind', { type: 'Strange' }, ChannelStatus.SAFE_CLOSE, false],
  ])('%s', async (_case, event, status, reported) => {
    const host = hostWithSocket()
    const adapter = createHostAdapter()
    const statuses: ChannelStatus[] = []
    const onError = vi.fn()
    adapter.onStatusChange(s => statuses.push(s))
    adapter.onError(onError)
    await adapter.connect('ws://x/?Authorization=t')

    host.push(event)

    expect(statuses).toEqual([ChannelStatus.CONNECTION, ChannelStatus.OPEN, status])
    expect(onError).toHaveBeenCalledTimes(reported ? 1 : 0)
    expect(host.handlers['websocket://7']).toBeUndefined()
  })

  it('hands text frames on, ignores ping and pong, sends JSON text and closes with 1000', async () => {
    const host = hostWithSocket()
    const adapter = createHostAdapter()
    const onMessage = vi.fn()
    adapter.onMessage(onMessage)
    await adapter.connect('ws://x/')
    host.push({ type: 'Ping', data: [1] })
    host.push({ type: 'Text', data: '{"data":{"type":1}}' })
    adapter.send({ type: 2, data: null })
    await adapter.disconnect()

    expect(onMessage.mock.calls).toEqual([['{"data":{"type":1}}']])
    expect(host.invoke.mock.calls.slice(1)).toEqual([
      ['websocket|send', { id: 7, message: { type: 'Text', data: '{"type":2,"data":null}' } }],
      ['websocket|send', { id: 7, message: { type: 'Close', data: { code: 1000, reason: 'Disconnected by client' } } }],
    ])
    expect(adapter.getStatus()).toBe(ChannelStatus.SAFE_CLOSE)
  })
})
