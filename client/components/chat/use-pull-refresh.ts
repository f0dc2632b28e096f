import type { Ref } from 'vue'
import { useEventListener } from '@vueuse/core'
import { ref } from 'vue'

/** A pull this long at the top of the list refreshes it. */
export const PULL_REFRESH_PX = 180

/** Pull-to-refresh on a scroll container (touch only); `pull` is the current pull distance. */
export function usePullRefresh(container: Ref<HTMLElement | null | undefined>, enabled: () => boolean, refresh: () => unknown) {
  const pull = ref(0)
  let startY: number | undefined

  useEventListener(container, 'touchstart', (event: TouchEvent) => {
    startY = enabled() && container.value?.scrollTop === 0 ? event.touches[0]!.clientY : undefined
  }, { passive: true })
  useEventListener(container, 'touchmove', (event: TouchEvent) => {
    if (startY !== undefined)
      pull.value = Math.max(0, event.touches[0]!.clientY - startY)
  }, { passive: true })
  useEventListener(container, 'touchend', () => {
    if (pull.value >= PULL_REFRESH_PX)
      void refresh()
    pull.value = 0
    startY = undefined
  })

  return { pull }
}
