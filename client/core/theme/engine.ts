import type { EffectScope } from 'vue'
import type { Point } from './circle-reveal'
import type { ColorModePreference, ThemeSettings } from './preferences'
import type { ThemeConfig } from './themes'
import { useTimeoutFn, watchDebounced } from '@vueuse/core'
import { computed, effectScope, nextTick, toRaw, watch } from 'vue'
import { isDesktopHost } from '@/desktop/host'
import { circleReveal, prefersReducedMotion, revealOrigin, supportsViewTransition } from './circle-reveal'
import { clearColorCache } from './color'
import { oppositeMode, useColorModeFacility } from './color-mode'
import { pauseTransitionsOnResize, syncDocumentClasses } from './document-classes'
import { initFonts } from './fonts'
import { bridgeFrameColorMode } from './frame-messages'
import { modePalettes, themePalette, writePalette } from './palette'
import { rememberPalettes } from './remembered-look'
import { defaultTheme } from './themes'

const APPLY_DEBOUNCE_MS = 100
// Switches requested while the document is still settling would animate its first paint.
const START_UP_QUIET_MS = 1000

const nextFrame = (): Promise<void> => new Promise(resolve => requestAnimationFrame(() => resolve()))

function createThemeEngine({ settingPage, isThemeChangeLoad }: ThemeSettings) {
  const colorMode = useColorModeFacility()
  const isDark = computed(() => colorMode.resolved.value === 'dark')

  /** Writes the palette for the current mode and keeps the theme as the chosen one. */
  function applyTheme(theme: ThemeConfig): void {
    writePalette(themePalette(theme, isDark.value))
    rememberPalettes(modePalettes(theme))
    if (toRaw(settingPage.value.customThemeConfig) !== toRaw(theme))
      settingPage.value.customThemeConfig = theme
  }

  const currentTheme = (): ThemeConfig => settingPage.value.customThemeConfig ?? defaultTheme()

  function resetTheme(): void {
    applyTheme(defaultTheme())
  }

  /** Ignored while another switch runs; animated only where the engine and the user allow it. */
  async function switchColorMode(mode: ColorModePreference | '', origin?: Point, animated = true): Promise<void> {
    const target = mode || 'system'
    // The mode watcher asks again for the mode a toggle has just set; that must not animate.
    if (isThemeChangeLoad.value || colorMode.preference.value === target)
      return
    isThemeChangeLoad.value = true
    const canAnimate = animated
      && settingPage.value.animation.themeTransition
      && supportsViewTransition()
      && !prefersReducedMotion()
    if (!canAnimate) {
      colorMode.preference.value = target
      isThemeChangeLoad.value = false
      return
    }
    try {
      await circleReveal(async () => {
        colorMode.preference.value = target
        await nextTick()
      }, () => isDark.value, revealOrigin(origin))
      await nextFrame()
    }
    catch (error) {
      console.warn('theme transition failed', error)
    }
    finally {
      isThemeChangeLoad.value = false
    }
  }

  /** Switches to `mode`, or to the opposite of the stored preference, and stores it. */
  async function toggleColorMode(mode?: ColorModePreference, origin?: Point, animated = true): Promise<void> {
    if (isThemeChangeLoad.value)
      return
    const target = mode ?? oppositeMode(settingPage.value.modeToggle.value)
    settingPage.value.modeToggle.value = target
    await switchColorMode(target, origin, animated)
  }

  applyTheme(currentTheme())
  watchDebounced(() => settingPage.value.customThemeConfig, theme => applyTheme(theme ?? defaultTheme()), {
    deep: true,
    debounce: APPLY_DEBOUNCE_MS,
  })
  watchDebounced(colorMode.resolved, () => applyTheme(currentTheme()), { debounce: APPLY_DEBOUNCE_MS })

  isThemeChangeLoad.value = true
  useTimeoutFn(() => {
    isThemeChangeLoad.value = false
  }, START_UP_QUIET_MS)
  watch([() => settingPage.value.modeToggle.value, colorMode.resolved], ([mode]) => {
    void switchColorMode(mode as ColorModePreference)
  })

  syncDocumentClasses(settingPage)
  pauseTransitionsOnResize()
  initFonts(settingPage)
  if (!isDesktopHost())
    bridgeFrameColorMode(() => settingPage.value.modeToggle.value, (mode, animated) => void toggleColorMode(mode, undefined, animated))

  return { colorMode, isDark, applyTheme, resetTheme, switchColorMode, toggleColorMode }
}

export type ThemeEngine = ReturnType<typeof createThemeEngine> & { dispose: () => void }

let engine: ThemeEngine | undefined

/**
 * Starts the document's theme, colour mode, fonts and transition classes from the preferences and
 * keeps them in step; a second call returns the running engine.
 */
export function initTheme(settings: ThemeSettings): ThemeEngine {
  if (engine)
    return engine
  const scope: EffectScope = effectScope(true)
  const created = scope.run(() => createThemeEngine(settings))!
  engine = {
    ...created,
    dispose: () => {
      scope.stop()
      clearColorCache()
      engine = undefined
    },
  }
  return engine
}

/** The running engine, for the screens that change the look. */
export function useThemeEngine(): ThemeEngine {
  if (!engine)
    throw new Error('the theme engine has not been started')
  return engine
}
