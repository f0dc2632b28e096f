import type { ColorModePreference } from './preferences'
import { useColorMode } from '@vueuse/core'
import { computed } from 'vue'
import { COLOR_MODE_STORAGE_KEY } from '../constants/storage-keys'

export type ResolvedColorMode = 'light' | 'dark'

/**
 * The colour-mode facility: a preference kept in its own local-storage entry (read by the boot
 * document before the application starts) and the resolved mode, which follows the operating
 * system while the preference is "system". The root element carries the resolved mode as a class.
 */
export function useColorModeFacility() {
  const mode = useColorMode({ storageKey: COLOR_MODE_STORAGE_KEY })
  const preference = computed<ColorModePreference>({
    get: () => (mode.store.value === 'auto' ? 'system' : mode.store.value as ColorModePreference),
    set: value => void (mode.store.value = value === 'system' ? 'auto' : value),
  })
  const resolved = computed(() => mode.state.value as ResolvedColorMode)
  return { preference, resolved }
}

/** "dark" becomes "light", anything else "dark". */
export function oppositeMode(mode: string): ColorModePreference {
  return mode === 'dark' ? 'light' : 'dark'
}

export function isColorModePreference(value: unknown): value is ColorModePreference {
  return value === 'light' || value === 'dark' || value === 'system'
}
