import { afterEach, describe, expect, it, vi } from 'vitest'
import { bootScriptText, markRootElement } from './root-class'

const STORED_PALETTES = JSON.stringify({ light: { '--el-color-primary': '#5324ff' }, dark: { '--el-color-primary': '#8b5cf6' } })
const keys = { osType: 'osType', colorMode: 'color-mode', palettes: 'palettes', variables: 'variables' }
const defaults = {
  palettes: { light: { '--el-color-primary': '#111111' }, dark: { '--el-color-primary': '#222222' } },
  variables: { '--font-family': 'system-ui', '--font-size': '14px' },
}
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
  root.removeAttribute('style')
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
    markRootElement(fakeWindow(osType ? { osType } : {}), keys, defaults)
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
    markRootElement(fakeWindow(mode ? { 'color-mode': mode } : {}, prefersDark), keys, defaults)
    expect(root.classList.contains(modeClass)).toBe(true)
    expect(root.classList.contains(modeClass === 'dark' ? 'light' : 'dark')).toBe(false)
  })

  it('falls back to "web" when storage cannot be read', () => {
    const win = fakeWindow({})
    win.localStorage.getItem = () => {
      throw new DOMException('denied', 'SecurityError')
    }
    markRootElement(win, keys, defaults)
    expect(root.classList.contains('web')).toBe(true)
    expect(root.style.getPropertyValue('--el-color-primary')).toBe('#111111')
  })

  it('runs as the inline script text of the boot document', () => {
    localStorage.setItem('osType', 'linux')
    localStorage.setItem('color-mode', 'dark')
    vi.spyOn(window, 'matchMedia').mockReturnValue({ matches: false } as MediaQueryList)
    // eslint-disable-next-line no-new-func -- exactly what the browser does with the inlined text
    new Function(bootScriptText(keys, defaults))()
    expect([...root.classList]).toEqual(['desktop', 'dark'])
  })

  it.each([
    ['nothing stored', {}, false, ['#111111', 'system-ui']],
    ['nothing stored, dark', {}, true, ['#222222', 'system-ui']],
    ['a stored theme and font', { palettes: STORED_PALETTES, variables: '{"--font-family":"\\"0xProtoNerdFont\\""}' }, false, ['#5324ff', '"0xProtoNerdFont"']],
    ['a stored theme, dark', { palettes: STORED_PALETTES }, true, ['#8b5cf6', 'system-ui']],
    ['unreadable entries', { palettes: '{"light":', variables: 'x' }, false, ['#111111', 'system-ui']],
  ])('gives the first frame its look from %s', (_case, stored, dark, [primary, font]) => {
    markRootElement(fakeWindow({ 'color-mode': dark ? 'dark' : 'light', ...stored }), keys, defaults)
    expect(root.style.getPropertyValue('--el-color-primary')).toBe(primary)
    expect(root.style.getPropertyValue('--font-family')).toBe(font)
  })
})
