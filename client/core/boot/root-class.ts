import type { ModePalettes } from '../theme/palette.ts'

export interface BootStorageKeys {
  /** Written by the platform detection: "windows", "macos", "linux", "ios", "android" or "web". */
  osType: string
  /** The colour-mode facility's preference: "light", "dark", or "auto"/"system". */
  colorMode: string
  /** The theme engine's palettes of the chosen theme, `{ light, dark }`, as JSON. */
  palettes: string
  /** The application's other root variables of its look (fonts), by name, as JSON. */
  variables: string
}

/** The look before the user has chosen anything. */
export interface DefaultLook {
  palettes: ModePalettes
  variables: Record<string, string>
}

type BootWindow = Pick<Window, 'document' | 'localStorage' | 'matchMedia'>

/**
 * Marks the root element and gives it the chosen theme's colours and fonts (the defaults when none
 * are stored) before the application starts, so the first paint already has the platform layout,
 * colour mode and look. It is inlined into the boot document as its own text, so it must not
 * refer to anything outside itself.
 */
export function markRootElement(win: BootWindow, keys: BootStorageKeys, defaults: DefaultLook): void {
  const read = (key: string): string | null => {
    try {
      return win.localStorage.getItem(key)
    }
    catch {
      return null
    }
  }
  const os = read(keys.osType)
  const platform = os === 'windows' || os === 'macos' || os === 'linux'
    ? 'desktop'
    : os === 'ios' || os === 'android' ? 'mobile' : 'web'
  const mode = read(keys.colorMode)
  const dark = mode === 'dark' || (mode !== 'light' && win.matchMedia('(prefers-color-scheme: dark)').matches)
  const root = win.document.documentElement
  root.classList.add(platform, dark ? 'dark' : 'light')
  const stored = <T>(key: string, fallback: T): T => {
    try {
      return JSON.parse(read(key) || 'null') || fallback
    }
    catch {
      return fallback
    }
  }
  const palettes = stored(keys.palettes, defaults.palettes)
  const variables = { ...(dark ? palettes.dark : palettes.light), ...stored(keys.variables, defaults.variables) }
  Object.keys(variables).forEach(name => root.style.setProperty(name, variables[name]!))
}

/** The classic script text that runs `markRootElement` in the boot document. */
export function bootScriptText(keys: BootStorageKeys, defaults: DefaultLook): string {
  return `(${markRootElement.toString()})(window, ${JSON.stringify(keys)}, ${JSON.stringify(defaults)})`
}
