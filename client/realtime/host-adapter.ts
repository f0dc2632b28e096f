import type { SocketAdapter } from './socket-adapter'
import { ChannelStatus } from '@/core/constants/channel-status'
import { invoke, listen } from '@/desktop/host'
import { createStatusHolder } from './socket-adapter'

/** What the host's WebSocket facility reports on `websocket://<id>`. */
export interface HostSocketEvent { type: string, data?: unknown }

const PROTOCOL_ERROR = 'WebSocket protocol error'
const RESET_WITHOUT_HANDSHAKE = 'WebSocket protocol error: Connection reset without closing handshake'

const closeByClient = { type: 'Close', data: { code: 1000, reason: 'Disconnected by client' } }

/** The host's native WebSocket, relayed to this window as events. */
export function createHostAdapter(): SocketAdapter {
  const status = createStatusHolder(ChannelStatus.CLOSE)
  let id: number | undefined
  let unlisten: (() => void) | undefined
  let onMessage: ((text: string) => void) | undefined
  let onError: ((error: unknown) => void) | undefined

  function forget(): void {
    unlisten?.()
    unlisten = undefined
    id = undefined
  }

  function handle(event: HostSocketEvent): void {
    const text = typeof event.data === 'string' ? event.data : ''
    if (text.includes(RESET_WITHOUT_HANDSHAKE)) {
      status.set(ChannelStatus.SAFE_CLOSE)
      forget()
    }
    else if (text.includes(PROTOCOL_ERROR)) {
      status.set(ChannelStatus.CLOSE)
      onError?.(new Error(text))
      forget()
    }
    else if (event.type === 'Text') {
      if (text)
        onMessage?.(text)
    }
    else if (!['Binary', 'Ping', 'Pong'].includes(event.type)) {
      status.set(ChannelStatus.SAFE_CLOSE)
      forget()
    }
  }

  function closeQuietly(): void {
    if (id !== undefined)
      void invoke('websocket|send', { id, message: closeByClient }).catch(() => {})
    forget()
  }

  return {
    async connect(url) {
      status.set(ChannelStatus.CONNECTION)
      try {
        const connected = await invoke<number | null>('websocket|connect', { url })
        if (connected == null)
          throw new Error('the host opened no WebSocket connection')
        id = connected
        unlisten = await listen<HostSocketEvent>(`websocket://${connected}`, handle)
        status.set(ChannelStatus.OPEN)
      }
      catch (error) {
        status.set(ChannelStatus.CLOSE)
        onError?.(error)
        throw error
      }
    },
    async disconnect() {
      const open = id
      forget()
      if (open !== undefined)
        await invoke('websocket|send', { id: open, message: closeByClient }).catch(() => {})
      status.set(ChannelStatus.SAFE_CLOSE)
    },
    send(frame) {
      if (status.get() === ChannelStatus.OPEN && id !== undefined)
        void invoke('websocket|send', { id, message: { type: 'Text', data: JSON.stringify(frame) } })
    },
    onMessage: (handler) => { onMessage = handler },
    onStatusChange: handler => status.onChange(handler),
    onError: (handler) => { onError = handler },
    getStatus: status.get,
    dispose() {
      closeQuietly()
      onMessage = undefined
      onError = undefined
      status.onChange(undefined)
      status.setQuietly(ChannelStatus.CLOSE)
    },
  }
}
