import type { ThemeEngine } from './engine'
import type { AppearancePreferences } from './preferences'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick, ref } from 'vue'
import { COLOR_MODE_STORAGE_KEY } from '../constants/storage-keys'
import { initTheme, useThemeEngine } from './engine'
import { builtInThemes } from './themes'

const root = document.documentElement

function preferences(overrides: Partial<AppearancePreferences> = {}): AppearancePreferences {
  return {
    fontFamily: { value: 'system-ui, -apple-system, sans-serif', list: [] },
    fontSize: { value: 16 },
    modeToggle: { value: 'system' },
    isCloseAllTransition: false,
    animation: { themeTransition: true, hardwareAcceleration: false },
    ...overrides,
  }
}

let settingPage: ReturnType<typeof ref<AppearancePreferences>>
let isThemeChangeLoad: ReturnType<typeof ref<boolean>>
let engine: ThemeEngine | undefined

function start(overrides: Partial<AppearancePreferences> = {}): ThemeEngine {
  settingPage = ref(preferences(overrides))
  isThemeChangeLoad = ref(false)
  engine = initTheme({ settingPage: settingPage as never, isThemeChangeLoad: isThemeChangeLoad as never })
  return engine
}

/** Starts the engine and lets its start-up quiet period pass. */
async function startSettled(overrides: Partial<AppearancePreferences> = {}): Promise<ThemeEngine> {
  const started = start(overrides)
  await vi.advanceTimersByTimeAsync(1000)
  return started
}

const cssVar = (name: string): string => root.style.getPropertyValue(name)

/** A view transition that runs its update at once and finishes when told to. */
function stubViewTransition(readyFails = false) {
  let finish!: () => void
  const finished = new Promise<void>(resolve => (finish = resolve))
  const startViewTransition = vi.fn((update: () => Promise<void>) => {
    const done = update()
    const ready = readyFails ? done.then(() => Promise.reject(new Error('aborted'))) : done
    ready.catch(() => {})
    return { ready, finished: readyFails ? ready : finished, updateCallbackDone: done, skipTransition: () => {} }
  })
  Object.assign(document, { startViewTransition })
  const animate = vi.fn()
  Object.assign(root, { animate })
  return { startViewTransition, animate, finish }
}

beforeEach(() => {
  vi.useFakeTimers()
  localStorage.clear()
})

afterEach(() => {
  engine?.dispose()
  engine = undefined
  vi.useRealTimers()
  Reflect.deleteProperty(document, 'startViewTransition')
  Reflect.deleteProperty(root, 'animate')
  root.className = ''
  root.removeAttribute('style')
  document.body.className = ''
})

describe('theme engine start', () => {
  it('applies the default theme and stores it when none is chosen', () => {
    start()
    expect(cssVar('--el-color-primary')).toBe('#5d33f6')
    expect(settingPage.value!.customThemeConfig?.key).toBe('classic-blue')
  })

  it('applies the stored theme, and a changed one after 100 ms', async () => {
    const [, ink, , rose] = builtInThemes()
    start({ customThemeConfig: ink })
    expect(cssVar('--el-color-primary')).toBe('#2563eb')

    settingPage.value!.customThemeConfig = rose
    await vi.advanceTimersByTimeAsync(99)
    expect(cssVar('--el-color-primary')).toBe('#2563eb')
    await vi.advanceTimersByTimeAsync(1)
    expect(cssVar('--el-color-primary')).toBe('#e11d48')
  })

  it('is made once per document', () => {
    const first = start()
    expect(initTheme({ settingPage: ref(preferences()) as never, isThemeChangeLoad: ref(false) })).toBe(first)
    expect(useThemeEngine()).toBe(first)
  })

  it('ignores colour-mode requests during the first second', async () => {
    const { toggleColorMode } = start()
    expect(isThemeChangeLoad.value).toBe(true)
    await toggleColorMode('dark')
    expect(settingPage.value!.modeToggle.value).toBe('system')
    await vi.advanceTimersByTimeAsync(1000)
    expect(isThemeChangeLoad.value).toBe(false)
  })
})

describe('colour-mode switch without view transitions', () => {
  it('switches at once, stores the preference and re-applies the palette for the mode', async () => {
    const { toggleColorMode, colorMode } = await startSettled()
    await toggleColorMode()
    await nextTick()
    expect(settingPage.value!.modeToggle.value).toBe('dark')
    expect(localStorage.getItem(COLOR_MODE_STORAGE_KEY)).toBe('dark')
    expect(colorMode.resolved.value).toBe('dark')
    expect(root.classList.contains('dark')).toBe(true)
    expect(isThemeChangeLoad.value).toBe(false)

    await vi.advanceTimersByTimeAsync(100)
    expect(cssVar('--el-color-primary')).toBe('#5324ff')
  })

  it.each([
    ['dark', 'light'],
    ['light', 'dark'],
    ['system', 'dark'],
  ])('toggles from "%s" to "%s"', async (from, to) => {
    const { toggleColorMode } = await startSettled({ modeToggle: { value: from } })
    await toggleColorMode()
    expect(settingPage.value!.modeToggle.value).toBe(to)
  })

  it('takes an empty mode as "system"', async () => {
    localStorage.setItem(COLOR_MODE_STORAGE_KEY, 'dark')
    const { switchColorMode, colorMode } = await startSettled()
    await switchColorMode('')
    expect(colorMode.preference.value).toBe('system')
    expect(localStorage.getItem(COLOR_MODE_STORAGE_KEY)).toBe('auto')
  })

  it('follows a change of the stored preference made elsewhere', async () => {
    const { colorMode } = await startSettled()
    settingPage.value!.modeToggle.value = 'dark'
    await nextTick()
    expect(colorMode.preference.value).toBe('dark')
  })
})

describe('animated colour-mode switch', () => {
  it('ignores a second toggle while the transition runs, then ends cleanly', async () => {
    const { startViewTransition, animate, finish } = stubViewTransition()
    const { toggleColorMode } = await startSettled()
    const first = toggleColorMode('dark', { x: 10, y: 20 })
    await vi.advanceTimersByTimeAsync(0)
    expect(root.classList.contains('stop-transition')).toBe(true)
    await toggleColorMode('light')
    expect(settingPage.value!.modeToggle.value).toBe('dark')
    expect(startViewTransition).toHaveBeenCalledTimes(1)

    const [keyframes, timing] = animate.mock.calls[0]!
    expect(timing).toMatchObject({ duration: 800, easing: 'ease-in-out', pseudoElement: '::view-transition-new(root)' })
    const radius = Math.round(Math.hypot(window.innerWidth - 10, window.innerHeight - 20))
    expect(keyframes.clipPath).toEqual(['circle(0px at 10px 20px)', `circle(${radius}px at 10px 20px)`])

    finish()
    await vi.advanceTimersByTimeAsync(20)
    await first
    expect(root.classList.contains('stop-transition')).toBe(false)
    expect(isThemeChangeLoad.value).toBe(false)
  })

  it('shrinks the old view when the result is light', async () => {
    const { animate, finish } = stubViewTransition()
    localStorage.setItem(COLOR_MODE_STORAGE_KEY, 'dark')
    const { switchColorMode } = await startSettled({ modeToggle: { value: 'dark' } })
    const done = switchColorMode('light', { x: 0, y: 0 })
    await vi.advanceTimersByTimeAsync(0)
    const [keyframes, timing] = animate.mock.calls[0]!
    expect(timing.pseudoElement).toBe('::view-transition-old(root)')
    expect(keyframes.clipPath[1]).toBe('circle(0px at 0px 0px)')
    finish()
    await vi.advanceTimersByTimeAsync(20)
    await done
  })

  it.each([
    ['the theme transition is off', { themeTransition: false, hardwareAcceleration: false }, true],
    ['the caller asks for no animation', { themeTransition: true, hardwareAcceleration: false }, false],
  ])('changes at once when %s', async (_case, animation, animated) => {
    const { startViewTransition } = stubViewTransition()
    const { toggleColorMode, colorMode } = await startSettled({ animation })
    await toggleColorMode('dark', undefined, animated)
    await nextTick()
    expect(startViewTransition).not.toHaveBeenCalled()
    expect(colorMode.preference.value).toBe('dark')
    expect(isThemeChangeLoad.value).toBe(false)
  })

  it('ends the switch when the transition fails', async () => {
    stubViewTransition(true)
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    const { switchColorMode } = await startSettled()
    await switchColorMode('dark')
    expect(isThemeChangeLoad.value).toBe(false)
    expect(root.classList.contains('stop-transition')).toBe(false)
  })
})

describe('document classes', () => {
  it('keeps fluent mode and hardware acceleration in step with the preferences', async () => {
    start({ isCloseAllTransition: true })
    expect(root.classList.contains('stop-transition-all')).toBe(true)
    expect(document.body.classList.contains('hardware-acceleration-enabled')).toBe(false)

    settingPage.value!.isCloseAllTransition = false
    settingPage.value!.animation.hardwareAcceleration = true
    await nextTick()
    expect(root.classList.contains('stop-transition-all')).toBe(false)
    expect(document.body.classList.contains('hardware-acceleration-enabled')).toBe(true)
  })

  it('pauses transitions for one frame after a resize', async () => {
    await startSettled()
    window.dispatchEvent(new Event('resize'))
    expect(root.classList.contains('stop-transition')).toBe(true)
    await vi.advanceTimersByTimeAsync(20)
    expect(root.classList.contains('stop-transition')).toBe(false)
  })
})

describe('embedding page', () => {
  it('switches the mode on a "toggle-theme" message and ignores other messages', async () => {
    const { colorMode } = await startSettled()
    window.dispatchEvent(new MessageEvent('message', { data: { type: 'toggle-theme', message: { theme: 'sepia' } } }))
    window.dispatchEvent(new MessageEvent('message', { data: { type: 'other', message: { theme: 'dark' } } }))
    expect(colorMode.preference.value).toBe('system')

    window.dispatchEvent(new MessageEvent('message', { data: { type: 'toggle-theme', message: { theme: 'dark' } } }))
    await vi.advanceTimersByTimeAsync(0)
    expect(colorMode.preference.value).toBe('dark')
    expect(settingPage.value!.modeToggle.value).toBe('dark')
  })

  it('tells the parent window of every change of the preference', async () => {
    const postMessage = vi.fn()
    vi.spyOn(window, 'parent', 'get').mockReturnValue({ postMessage } as unknown as Window)
    await startSettled()
    settingPage.value!.modeToggle.value = 'light'
    await nextTick()
    expect(postMessage).toHaveBeenCalledWith({ type: 'toggle-theme', message: { theme: 'light', isAnimated: false } }, '*')
  })
})
