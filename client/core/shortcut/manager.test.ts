import type { EffectScope } from 'vue'
import type { ShortcutCategory } from './defaults'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, ref } from 'vue'
import { useShortcutManager } from './manager'

const WINDOWS = 'Mozilla/5.0 (Windows NT 10.0; Win64; x64)'
const MAC = 'Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0)'

let scope: EffectScope

function manager(userAgent = WINDOWS, userId = ref<string | undefined>('u1')) {
  const handlers = {
    'toggle-theme': vi.fn(),
    'close-window': vi.fn(),
    'minimize-window': vi.fn(),
    'send-message': vi.fn(),
    'line-break': vi.fn(),
    'switch-chat': vi.fn(),
  }
  const created = scope.run(() => useShortcutManager({ userId, handlers, userAgent: () => userAgent }))!
  return { ...created, handlers, userId }
}

function keydown(init: KeyboardEventInit): KeyboardEvent {
  return new KeyboardEvent('keydown', { cancelable: true, bubbles: true, ...init })
}

beforeEach(() => {
  localStorage.clear()
  scope = effectScope()
})

afterEach(() => {
  scope.stop()
})

describe('handleKeyEvent', () => {
  it.each<[string, string, KeyboardEventInit, ShortcutCategory, string | null, boolean]>([
    ['Alt+K toggles the theme', WINDOWS, { key: 'k', altKey: true }, 'app', 'toggle-theme', true],
    ['Cmd+K toggles the theme on macOS', MAC, { key: 'k', metaKey: true }, 'app', 'toggle-theme', true],
    ['Alt+K does nothing on macOS', MAC, { key: 'k', altKey: true }, 'app', null, false],
    ['Ctrl+W closes the window', WINDOWS, { key: 'w', ctrlKey: true }, 'app', 'close-window', true],
    ['Escape minimises the window', WINDOWS, { key: 'Escape' }, 'app', 'minimize-window', true],
    ['a message shortcut is not global', WINDOWS, { key: 'Enter' }, 'app', null, false],
    ['Enter sends', WINDOWS, { key: 'Enter' }, 'local', 'send-message', true],
    ['Shift+Enter is left to the input', WINDOWS, { key: 'Enter', shiftKey: true }, 'local', null, false],
    ['Ctrl+Enter is nothing by default', WINDOWS, { key: 'Enter', ctrlKey: true }, 'local', null, false],
    ['ArrowDown switches the conversation', WINDOWS, { key: 'ArrowDown' }, 'local', 'switch-chat', true],
    ['ArrowLeft is nothing', WINDOWS, { key: 'ArrowLeft' }, 'local', null, false],
  ])('%s', (_case, userAgent, init, category, ran, handled) => {
    const { handleKeyEvent, handlers } = manager(userAgent)
    const event = keydown(init)
    expect(handleKeyEvent(event, category)).toBe(handled)
    for (const [eventType, handler] of Object.entries(handlers))
      expect(handler).toHaveBeenCalledTimes(eventType === ran ? 1 : 0)
    // Arrow keys keep their default so the list can scroll as well.
    expect(event.defaultPrevented).toBe(handled && ran !== 'switch-chat')
  })

  it('leaves a key that an open overlay already used', () => {
    const { handleKeyEvent, handlers } = manager()
    const event = keydown({ key: 'Escape' })
    event.preventDefault()
    expect(handleKeyEvent(event, 'app')).toBe(false)
    expect(handlers['minimize-window']).not.toHaveBeenCalled()
  })

  it('does not send while an input method is composing', () => {
    const { handleInputShortcuts, startComposition, endComposition, handlers } = manager()
    startComposition()
    expect(handleInputShortcuts(keydown({ key: 'Enter' }))).toBe(false)
    endComposition()
    expect(handleInputShortcuts(keydown({ key: 'Enter' }))).toBe(true)
    expect(handlers['send-message']).toHaveBeenCalledOnce()
  })

  it('lets a disabled shortcut through unhandled', () => {
    const { handleKeyEvent, toggleShortcut, handlers, isEnabled } = manager()
    toggleShortcut('Ctrl+W', 'app', false)
    expect(isEnabled('close-window', 'app')).toBe(false)
    const event = keydown({ key: 'w', ctrlKey: true })
    expect(handleKeyEvent(event, 'app')).toBe(false)
    expect(event.defaultPrevented).toBe(false)
    expect(handlers['close-window']).not.toHaveBeenCalled()
  })

  it('with Ctrl+Enter as the send combination, plain Enter reaches the input', () => {
    const { handleInputShortcuts, updateShortcut, handlers } = manager()
    updateShortcut('Enter', 'local', { key: 'Ctrl+Enter' })
    const enter = keydown({ key: 'Enter' })
    expect(handleInputShortcuts(enter)).toBe(false)
    expect(enter.defaultPrevented).toBe(false)
    expect(handleInputShortcuts(keydown({ key: 'Enter', ctrlKey: true }))).toBe(true)
    expect(handlers['send-message']).toHaveBeenCalledOnce()
  })

  it('runs a line break bound to another combination itself', () => {
    const { handleInputShortcuts, updateShortcut, handlers } = manager()
    updateShortcut('Shift+Enter', 'local', { key: 'Alt+Enter' })
    const event = keydown({ key: 'Enter', altKey: true })
    expect(handleInputShortcuts(event)).toBe(true)
    expect(event.defaultPrevented).toBe(true)
    expect(handlers['line-break']).toHaveBeenCalledOnce()
  })

  it('leaves an entry without a handler unhandled until one is registered', () => {
    const { handleInputShortcuts, updateShortHandlers } = scope.run(() =>
      useShortcutManager({ userId: 'u1', userAgent: () => WINDOWS }))!
    expect(handleInputShortcuts(keydown({ key: 'Enter' }))).toBe(false)
    const send = vi.fn()
    updateShortHandlers('send-message', send)
    expect(handleInputShortcuts(keydown({ key: 'Enter' }))).toBe(true)
    expect(send).toHaveBeenCalledOnce()
  })
})

describe('global listeners', () => {
  it.each([
    ['Ctrl+R', WINDOWS, { key: 'r', ctrlKey: true }],
    ['Ctrl+F', WINDOWS, { key: 'f', ctrlKey: true }],
    ['Ctrl+Shift+I', WINDOWS, { key: 'I', ctrlKey: true, shiftKey: true }],
    ['Ctrl+=', WINDOWS, { key: '=', ctrlKey: true }],
    ['F3', WINDOWS, { key: 'F3' }],
    ['Cmd+P', MAC, { key: 'p', metaKey: true }],
    ['Cmd+Shift+F', MAC, { key: 'f', metaKey: true, shiftKey: true }],
  ])('swallows %s before anything else sees it', (_case, userAgent, init) => {
    const { initShortcuts, updateShortcut, handlers } = manager(userAgent)
    // Even a user's own shortcut on a blocked combination must not run.
    updateShortcut('Alt+K', 'app', { key: 'Ctrl+R', macKey: undefined })
    const stop = initShortcuts()
    const event = keydown(init)
    const stopPropagation = vi.spyOn(event, 'stopPropagation')
    document.body.dispatchEvent(event)
    stop()
    expect(event.defaultPrevented).toBe(true)
    expect(stopPropagation).toHaveBeenCalled()
    expect(handlers['toggle-theme']).not.toHaveBeenCalled()
  })

  it('runs application shortcuts, prevents the context menu, and removes both on clean-up', () => {
    const { initShortcuts, handlers } = manager()
    const stop = initShortcuts()
    window.dispatchEvent(keydown({ key: 'k', altKey: true }))
    const menu = new MouseEvent('contextmenu', { cancelable: true })
    window.dispatchEvent(menu)
    expect(handlers['toggle-theme']).toHaveBeenCalledOnce()
    expect(menu.defaultPrevented).toBe(true)

    stop()
    window.dispatchEvent(keydown({ key: 'k', altKey: true }))
    const laterMenu = new MouseEvent('contextmenu', { cancelable: true })
    window.dispatchEvent(laterMenu)
    expect(handlers['toggle-theme']).toHaveBeenCalledOnce()
    expect(laterMenu.defaultPrevented).toBe(false)
  })
})

describe('shortcut list', () => {
  it('is stored per user, and switching users reads that user\'s list or the defaults', async () => {
    const { shortcuts, toggleShortcut, userId } = manager()
    expect(shortcuts.value.map(entry => entry.key)).toEqual(['Alt+K', 'Ctrl+W', 'Escape', 'Enter', 'Shift+Enter', 'ArrowUp/ArrowDown'])
    toggleShortcut('Escape', 'app', false)
    await nextTick()
    expect(JSON.parse(localStorage.getItem('shortcuts_u1')!)[2].enabled).toBe(false)

    userId.value = 'u2'
    await nextTick()
    expect(shortcuts.value.every(entry => entry.enabled)).toBe(true)
    expect(localStorage.getItem('shortcuts_u2')).not.toBeNull()

    userId.value = 'u1'
    await nextTick()
    expect(shortcuts.value[2]!.enabled).toBe(false)
  })

  it('stops writing the previous user\'s key after a switch', async () => {
    const { shortcuts, toggleShortcut, userId } = manager()
    userId.value = 'u2'
    await nextTick()
    toggleShortcut('Escape', 'app', false)
    await nextTick()
    expect(JSON.parse(localStorage.getItem('shortcuts_u1')!)[2].enabled).toBe(true)
    expect(shortcuts.value[2]!.enabled).toBe(false)
  })

  it('resets to the defaults', async () => {
    const { shortcuts, updateShortcut, resetShortcuts } = manager()
    updateShortcut('Alt+K', 'app', { key: 'Alt+T', enabled: false })
    resetShortcuts()
    await nextTick()
    expect(shortcuts.value[0]).toMatchObject({ key: 'Alt+K', enabled: true })
    expect(JSON.parse(localStorage.getItem('shortcuts_u1')!)[0].key).toBe('Alt+K')
  })

  it.each([
    ['Ctrl+W', 'app', 'Alt+K', true],
    ['Ctrl+W', 'app', 'Ctrl+W', false],
    ['Ctrl+W', 'local', 'Enter', false],
    ['Alt+T', 'app', 'Alt+K', false],
  ] as const)('%s in %s while editing %s conflicts: %s', (key, category, editing, conflict) => {
    expect(manager().hasConflict(key, category, editing)).toBe(conflict)
  })

  it('finds entries by event type and by category', () => {
    const { getShortcutByKey, getShortcutsByCategory } = manager()
    expect(getShortcutByKey('switch-chat')).toMatchObject({ key: 'ArrowUp/ArrowDown', disabledEdit: true })
    expect(getShortcutsByCategory('app').map(entry => entry.eventType)).toEqual(['toggle-theme', 'close-window', 'minimize-window'])
  })

  it.each([
    [WINDOWS, 'Ctrl', 'Alt+K', 'Escape'],
    [MAC, 'Cmd', 'Cmd+K', 'Escape'],
  ])('on %s uses %s as the modifier and shows %s and %s', (userAgent, modifier, theme, minimise) => {
    const { getModifierKey, getPlatformKey, getShortcutByKey } = manager(userAgent)
    expect(getModifierKey()).toBe(modifier)
    expect(getPlatformKey(getShortcutByKey('toggle-theme')!)).toBe(theme)
    expect(getPlatformKey(getShortcutByKey('minimize-window')!)).toBe(minimise)
  })
})
