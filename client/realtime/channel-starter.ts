import { useEventListener, watchDebounced } from '@vueuse/core'
import { computed, effectScope } from 'vue'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { useUserStore } from '@/core/user/store'
import { isConnected } from './connection'
import { useWsStore } from './store'
import { createWorkerController, isPageVisible } from './worker-controller'

const WATCH_DEBOUNCE_MS = 3000

/** Keeps the push channel up while signed in and the page is visible; returns the stop. */
export function startPushChannel(createWorker?: () => Worker): () => void {
  const scope = effectScope(true)
  const ws = useWsStore()
  const user = useUserStore()
  const controller = scope.run(() => createWorkerController(createWorker))!
  const needsChannel = () => !isConnected(ws.status) && user.isLogin

  scope.run(() => {
    watchDebounced(computed(needsChannel), (needed) => {
      if (needed && isPageVisible()) {
        void controller.reload()
      }
      else if (!needed && !user.isLogin) {
        controller.terminate()
        void ws.close(false)
      }
    }, { debounce: WATCH_DEBOUNCE_MS })

    useEventListener(document, 'visibilitychange', () => {
      const visible = isPageVisible()
      controller.tellVisibility(visible)
      if (visible && needsChannel())
        void controller.reload()
    })
  })

  const onReload = () => void controller.reload()
  eventBus.off(BusEvent.CHAT_WS_RELOAD)
  eventBus.on(BusEvent.CHAT_WS_RELOAD, onReload)

  if (needsChannel() && isPageVisible())
    void controller.reload()

  return () => {
    scope.stop()
    eventBus.off(BusEvent.CHAT_WS_RELOAD, onReload)
    controller.terminate()
    void ws.close(false)
  }
}
