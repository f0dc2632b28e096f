import type { Ref } from 'vue'
import { useElementVisibility, useIntervalFn } from '@vueuse/core'
import { watch } from 'vue'

const REPEAT_MS = 1000

/** Loads the next page as soon as the list's end shows, then once a second while it stays in view. */
export function useEndLoader(end: Ref<HTMLElement | undefined>, load: () => unknown, done: () => boolean) {
  const visible = useElementVisibility(end)
  const { pause, resume } = useIntervalFn(() => {
    if (done())
      pause()
    else
      void load()
  }, REPEAT_MS, { immediate: false })

  watch([visible, done], ([shown, finished]) => {
    if (shown && !finished) {
      void load()
      resume()
    }
    else {
      pause()
    }
  }, { immediate: true })
}
