import type { SocketAdapter } from './socket-adapter'
import { ref } from 'vue'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { ChannelStatus } from '@/core/constants/channel-status'
import { createBrowserAdapter } from './browser-adapter'
import { createHostAdapter } from './host-adapter'

/** Reconnections at least this long after the disconnection make the lists re-synchronise. */
export const WS_SYNC_MIN_GAP_MS = 200

export interface WsSyncPayload { lastDisconnectTime: number, reconnectTime: number }

export type AdapterFactory = (useHost: boolean) => SocketAdapter

const defaultFactory: AdapterFactory = useHost => (useHost ? createHostAdapter() : createBrowserAdapter())

export function isConnected(status: ChannelStatus): boolean {
  return status === ChannelStatus.OPEN || status === ChannelStatus.CONNECTION
}

/** The document's one push connection over a replaceable transport. */
export function createConnection(useHost: boolean, createAdapter: AdapterFactory = defaultFactory) {
  const status = ref(ChannelStatus.CLOSE)
  const lastDisconnectTime = ref(0)
  const connectTime = ref(0)
  let adapter: SocketAdapter | undefined
  let transportIsHost = useHost
  let messageHandler: ((text: string) => void) | undefined

  function dispose(): void {
    adapter?.dispose()
    adapter = undefined
  }

  async function connect(url: string): Promise<boolean> {
    if (adapter && isConnected(status.value))
      return true
    dispose()
    const next = createAdapter(transportIsHost)
    adapter = next
    next.onStatusChange((changed) => {
      const wasUp = isConnected(status.value)
      status.value = changed
      if (wasUp && (changed === ChannelStatus.CLOSE || changed === ChannelStatus.SAFE_CLOSE))
        lastDisconnectTime.value = Date.now()
    })
    next.onError((error) => {
      console.error('WebSocket error:', error)
      lastDisconnectTime.value = Date.now()
    })
    if (messageHandler)
      next.onMessage(messageHandler)
    try {
      await next.connect(url)
    }
    catch (error) {
      console.error('WebSocket connect failed:', error)
      status.value = ChannelStatus.CLOSE
      return false
    }
    connectTime.value = Date.now()
    if (lastDisconnectTime.value > 0 && connectTime.value - lastDisconnectTime.value >= WS_SYNC_MIN_GAP_MS)
      eventBus.emit(BusEvent.WS_SYNC, { lastDisconnectTime: lastDisconnectTime.value, reconnectTime: connectTime.value } satisfies WsSyncPayload)
    return true
  }

  async function disconnect(): Promise<void> {
    // Closing a channel that is already down keeps the time it went down: a restart closes first,
    // and the reconnection must still count from the real drop.
    const wasUp = isConnected(status.value)
    if (adapter) {
      await adapter.disconnect().catch(() => {})
      if (wasUp)
        lastDisconnectTime.value = Date.now()
    }
    status.value = ChannelStatus.SAFE_CLOSE
  }

  function reset(): void {
    status.value = ChannelStatus.CLOSE
    lastDisconnectTime.value = Date.now()
    connectTime.value = 0
    dispose()
    eventBus.emit(BusEvent.CHAT_WS_RELOAD, undefined)
  }

  return {
    status,
    lastDisconnectTime,
    connectTime,
    connect,
    disconnect,
    dispose,
    reset,
    send: (frame: object) => adapter?.send(frame),
    onMessage(handler: (text: string) => void) {
      messageHandler = handler
      adapter?.onMessage(handler)
    },
    setTransport(host: boolean) {
      transportIsHost = host
    },
  }
}

export type Connection = ReturnType<typeof createConnection>
