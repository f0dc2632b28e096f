import { afterEach, describe, expect, it, vi } from 'vitest'
import { bootScriptText, markRootElement } from './root-class'

const keys = { osType: 'osType', colorMode: 'color-mode' }
const root = document.documentElement

function fakeWindow(entries: Record<string, string>, prefersDark = false) {
  return {
    document,
    localStorage: { getItem: (key: string) => entries[key] ?? null } as Storage,
    matchMedia: (() => ({ matches: prefersDark })) as unknown as Window['matchMedia'],
  }
}

afterEach(() => {
  root.className = ''
  localStorage.clear()
})

describe('boot root classes', () => {
  it.each([
    ['windows', 'desktop'],
    ['macos', 'desktop'],
    ['linux', 'desktop'],
    ['ios', 'mobile'],
    ['android', 'mobile'],
    ['web', 'web'],
    ['freebsd', 'web'],
    [undefined, 'web'],
  ])('osType %s marks the root "%s"', (osType, platformClass) => {
    markRootElement(fakeWindow(osType ? { osType } : {}), keys)
    expect([...root.classList]).toEqual([platformClass, 'light'])
  })

  it.each([
    ['dark', false, 'dark'],
    ['light', true, 'light'],
    ['auto', true, 'dark'],
    ['auto', false, 'light'],
    ['system', true, 'dark'],
    [undefined, true, 'dark'],
    [undefined, false, 'light'],
  ])('colour mode %s with a dark system preference %s gives "%s"', (mode, prefersDark, modeClass) => {
    markRootElement(fakeWindow(mode ? { 'color-mode': mode } : {}, prefersDark), keys)
    expect(root.classList.contains(modeClass)).toBe(true)
    expect(root.classList.contains(modeClass === 'dark' ? 'light' : 'dark')).toBe(false)
  })

  it('falls back to "web" when storage cannot be read', () => {
    const win = fakeWindow({})
    win.localStorage.getItem = () => {
      throw new DOMException('denied', 'SecurityError')
    }
    markRootElement(win, keys)
    expect(root.classList.contains('web')).toBe(true)
  })

  it('runs as the inline script text of the boot document', () => {
    localStorage.setItem('osType', 'linux')
    localStorage.setItem('color-mode', 'dark')
    vi.spyOn(window, 'matchMedia').mockReturnValue({ matches: false } as MediaQueryList)
    // eslint-disable-next-line no-new-func -- exactly what the browser does with the inlined text
    new Function(bootScriptText(keys))()
    expect([...root.classList]).toEqual(['desktop', 'dark'])
  })
})
