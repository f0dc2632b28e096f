import type { ColorModePreference } from './preferences'
import { useEventListener } from '@vueuse/core'
import { watch } from 'vue'
import { isColorModePreference } from './color-mode'

const TOGGLE_THEME_MESSAGE = 'toggle-theme'

interface ToggleThemeMessage {
  type: typeof TOGGLE_THEME_MESSAGE
  message: { theme: ColorModePreference, isAnimated?: boolean }
}

function isToggleThemeMessage(data: unknown): data is ToggleThemeMessage {
  const candidate = data as Partial<ToggleThemeMessage> | null
  return candidate?.type === TOGGLE_THEME_MESSAGE && isColorModePreference(candidate.message?.theme)
}

/**
 * A page that embeds the client in a frame may switch its colour mode, and is told of every
 * change of the preference.
 */
export function bridgeFrameColorMode(
  modeToggle: () => string,
  toggle: (mode: ColorModePreference, animated: boolean) => void,
): void {
  useEventListener(window, 'message', (event: MessageEvent) => {
    if (isToggleThemeMessage(event.data))
      toggle(event.data.message.theme, event.data.message.isAnimated === true)
  })
  watch(modeToggle, (theme) => {
    if (window.parent === window)
      return
    const message: ToggleThemeMessage = { type: TOGGLE_THEME_MESSAGE, message: { theme: theme as ColorModePreference, isAnimated: false } }
    window.parent.postMessage(message, '*')
  })
}
