import type { Ref } from 'vue'
import type { AppearancePreferences } from './preferences'
import { useEventListener, useThrottleFn } from '@vueuse/core'
import { watch } from 'vue'
import { STOP_TRANSITION_CLASS } from './circle-reveal'

const STOP_TRANSITION_ALL_CLASS = 'stop-transition-all'
const HARDWARE_ACCELERATION_CLASS = 'hardware-acceleration-enabled'
const RESIZE_THROTTLE_MS = 200

/** Fluent mode and hardware acceleration follow the preferences, at once and on change. */
export function syncDocumentClasses(settingPage: Ref<AppearancePreferences>): void {
  watch(
    () => settingPage.value.isCloseAllTransition,
    off => document.documentElement.classList.toggle(STOP_TRANSITION_ALL_CLASS, off),
    { immediate: true },
  )
  watch(
    () => settingPage.value.animation.hardwareAcceleration,
    on => document.body.classList.toggle(HARDWARE_ACCELERATION_CLASS, on),
    { immediate: true },
  )
}

/** Layout changes while resizing would otherwise animate every transition at once. */
export function pauseTransitionsOnResize(): void {
  const root = document.documentElement
  const pause = useThrottleFn(() => {
    root.classList.add(STOP_TRANSITION_CLASS)
    requestAnimationFrame(() => root.classList.remove(STOP_TRANSITION_CLASS))
  }, RESIZE_THROTTLE_MS)
  useEventListener(window, 'resize', pause, { passive: true })
}
