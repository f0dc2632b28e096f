import type { SocketAdapter } from './socket-adapter'
import { ChannelStatus } from '@/core/constants/channel-status'
import { createStatusHolder } from './socket-adapter'

/** The web view's own WebSocket. */
export function createBrowserAdapter(): SocketAdapter {
  const status = createStatusHolder(ChannelStatus.CLOSE)
  let socket: WebSocket | undefined
  let onMessage: ((text: string) => void) | undefined
  let onError: ((error: unknown) => void) | undefined

  function detach(target: WebSocket): void {
    target.onopen = null
    target.onerror = null
    target.onclose = null
    target.onmessage = null
  }

  return {
    connect(url) {
      status.set(ChannelStatus.CONNECTION)
      return new Promise((resolve, reject) => {
        let opened: WebSocket
        try {
          opened = new WebSocket(url)
        }
        catch (error) {
          status.set(ChannelStatus.CLOSE)
          reject(error)
          return
        }
        socket = opened
        let pending = true
        opened.onopen = () => {
          pending = false
          status.set(ChannelStatus.OPEN)
          resolve()
        }
        opened.onerror = () => {
          status.set(ChannelStatus.CLOSE)
          const error = new Error('WebSocket error')
          onError?.(error)
          if (pending) {
            pending = false
            reject(error)
          }
        }
        opened.onclose = () => {
          status.set(ChannelStatus.SAFE_CLOSE)
          if (pending) {
            pending = false
            reject(new Error('WebSocket closed before opening'))
          }
        }
        opened.onmessage = (event: MessageEvent) => {
          if (event.data)
            onMessage?.(String(event.data))
        }
      })
    },
    async disconnect() {
      socket?.close()
      socket = undefined
      status.set(ChannelStatus.SAFE_CLOSE)
    },
    send(frame) {
      if (status.get() === ChannelStatus.OPEN && socket)
        socket.send(JSON.stringify(frame))
    },
    onMessage: (handler) => { onMessage = handler },
    onStatusChange: handler => status.onChange(handler),
    onError: (handler) => { onError = handler },
    getStatus: status.get,
    dispose() {
      if (socket) {
        detach(socket)
        socket.close()
      }
      socket = undefined
      onMessage = undefined
      onError = undefined
      status.onChange(undefined)
      status.setQuietly(ChannelStatus.CLOSE)
    },
  }
}
