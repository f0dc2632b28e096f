import type { ChannelStatus } from '@/core/constants/channel-status'

/** One transport of the push channel; the browser's WebSocket and the host's facility offer the same. */
export interface SocketAdapter {
  /** Resolves when open, rejects otherwise. */
  connect: (url: string) => Promise<void>
  disconnect: () => Promise<void>
  /** Dropped unless open. */
  send: (frame: object) => void
  onMessage: (handler: (text: string) => void) => void
  onStatusChange: (handler: (status: ChannelStatus) => void) => void
  onError: (handler: (error: unknown) => void) => void
  getStatus: () => ChannelStatus
  /** Forgets every handler and closes without reporting. */
  dispose: () => void
}

/** Status bookkeeping shared by both transports. */
export function createStatusHolder(initial: ChannelStatus) {
  let status = initial
  let report: ((status: ChannelStatus) => void) | undefined
  return {
    get: () => status,
    set(next: ChannelStatus) {
      status = next
      report?.(next)
    },
    /** Without telling anybody: used when the adapter is thrown away. */
    setQuietly(next: ChannelStatus) {
      status = next
    },
    onChange(handler: ((status: ChannelStatus) => void) | undefined) {
      report = handler
    },
  }
}
