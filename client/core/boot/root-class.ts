export interface BootStorageKeys {
  /** Written by the platform detection: "windows", "macos", "linux", "ios", "android" or "web". */
  osType: string
  /** The colour-mode facility's preference: "light", "dark", or "auto"/"system". */
  colorMode: string
}

type BootWindow = Pick<Window, 'document' | 'localStorage' | 'matchMedia'>

/**
 * Marks the root element before the application starts, so the first paint already has the
 * platform layout and colour mode. It is inlined into the boot document as its own text, so it
 * must not refer to anything outside itself.
 */
export function markRootElement(win: BootWindow, keys: BootStorageKeys): void {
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
  win.document.documentElement.classList.add(platform, dark ? 'dark' : 'light')
}

/** The classic script text that runs `markRootElement` in the boot document. */
export function bootScriptText(keys: BootStorageKeys): string {
  return `(${markRootElement.toString()})(window, ${JSON.stringify(keys)})`
}
