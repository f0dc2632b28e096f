import type { ModePalettes } from './palette.ts'
import { ROOT_VARIABLES_STORAGE_KEY, THEME_PALETTES_STORAGE_KEY } from '../constants/storage-keys.ts'

// What the application sets on the root element for its look, kept for the boot document, which
// sets it before any script of the application runs so the first frame already looks the same.

function remember(key: string, value: unknown): void {
  try {
    localStorage.setItem(key, JSON.stringify(value))
  }
  catch (error) {
    console.warn('the look could not be kept for the next start', error)
  }
}

export function rememberPalettes(palettes: ModePalettes): void {
  remember(THEME_PALETTES_STORAGE_KEY, palettes)
}

export function rememberRootVariable(name: string, value: string): void {
  let variables: Record<string, string> = {}
  try {
    variables = JSON.parse(localStorage.getItem(ROOT_VARIABLES_STORAGE_KEY) ?? '{}') ?? {}
  }
  catch {}
  remember(ROOT_VARIABLES_STORAGE_KEY, { ...variables, [name]: value })
}
