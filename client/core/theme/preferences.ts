import type { Ref } from 'vue'
import type { FontOption } from './fonts'
import type { ThemeConfig } from './themes'

export type ColorModePreference = 'light' | 'dark' | 'system'

/** The parts of the settings store's preference record that the look of the client follows. */
export interface AppearancePreferences {
  fontFamily: { value: string, list: FontOption[] }
  fontSize: { value: number }
  modeToggle: { value: string }
  customThemeConfig?: ThemeConfig | null
  isCloseAllTransition: boolean
  animation: { themeTransition: boolean, hardwareAcceleration: boolean }
}

/** What the theme machinery reads and writes in the settings store. */
export interface ThemeSettings {
  settingPage: Ref<AppearancePreferences>
  /** A colour-mode switch is running; further switches are ignored meanwhile. */
  isThemeChangeLoad: Ref<boolean>
}
