import { useThrottleFn } from '@vueuse/core'
import { ChannelStatus } from '@/core/constants/channel-status'
import { useUserStore } from '@/core/user/store'
import { noticeType } from './notice-type'
import { useWsStore } from './store'

/** Reconnect attempts are merged into one per this window. */
export const RELOAD_THROTTLE_MS = 3000
export const WORKER_URL = '/useWsWorker.js'

export function isPageVisible(): boolean {
  return typeof document === 'undefined' || document.visibilityState !== 'hidden'
}

type WorkerMessage = { type: 'heart', data: string } | { type: 'reload' } | { type: 'log', data: string }

/** The heartbeat worker and the throttled restart of worker and channel. */
export function createWorkerController(createWorker: () => Worker = () => new Worker(WORKER_URL)) {
  const ws = useWsStore()
  const user = useUserStore()
  let worker: Worker | undefined
  let initializing = false
  // Leading and trailing: the first call runs at once, a burst after it runs once more at the end.
  const reload = useThrottleFn(() => void restart(), RELOAD_THROTTLE_MS, true, true)

  function terminate(): void {
    worker?.terminate()
    worker = undefined
  }

  function onWorkerMessage(message: WorkerMessage): void {
    if (message.type === 'reload') {
      if (isPageVisible())
        reload()
    }
    else if (message.type === 'heart') {
      if (ws.status !== ChannelStatus.OPEN) {
        if (isPageVisible())
          reload()
        return
      }
      try {
        ws.sendHeart()
      }
      catch (error) {
        console.error('heartbeat failed:', error)
        if (isPageVisible())
          reload()
      }
    }
    else if (message.type === 'log') {
      // eslint-disable-next-line no-console -- the worker's lines belong in the page's console
      console.log(message.data)
    }
  }

  async function initWorker(): Promise<void> {
    if (initializing)
      return
    initializing = true
    try {
      // eslint-disable-next-line no-console -- marks each restart in the console
      console.log('web worker reload')
      terminate()
      await ws.close(false)
      if (!user.getTokenFn)
        return
      const started = createWorker()
      worker = started
      started.onmessage = (event: MessageEvent) => {
        const message = event.data as WorkerMessage | undefined
        if (!message || typeof message.type !== 'string') {
          console.error('unreadable worker message:', event.data)
          reload()
          return
        }
        onWorkerMessage(message)
      }
      started.onerror = (error) => {
        console.error('worker error:', error)
        reload()
      }
    }
    finally {
      initializing = false
    }
  }

  async function restart(): Promise<void> {
    await initWorker()
    await ws.initDefault(() => {
      ws.onMessage()
      worker?.postMessage({ status: ws.status, noticeType, visible: isPageVisible() })
    })
  }

  function tellVisibility(visible: boolean): void {
    worker?.postMessage({ type: 'visibility', visible })
  }

  return { reload, terminate, tellVisibility }
}
