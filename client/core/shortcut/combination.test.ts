import type { ShortcutEntry } from './defaults'
import { describe, expect, it } from 'vitest'
import { isMacUserAgent, keyCombination, matchesCombination } from './combination'

function press(key: string, modifiers: Partial<Record<'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey', boolean>> = {}) {
  return { key, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, ...modifiers }
}

function entry(key: string, macKey?: string): ShortcutEntry {
  return { key, macKey, description: '', category: 'app', enabled: true, eventType: 'toggle-theme' }
}

describe('key combination', () => {
  it.each([
    ['a plain key, lower-cased', press('K'), false, 'k'],
    ['a blank as "space"', press(' '), false, 'space'],
    ['an event without a key', press(''), false, ''],
    ['all modifiers elsewhere', press('F', { metaKey: true, shiftKey: true, altKey: true, ctrlKey: true }), false, 'ctrl+alt+shift+cmd+f'],
    ['all modifiers on macOS', press('F', { metaKey: true, shiftKey: true, altKey: true, ctrlKey: true }), true, 'cmd+alt+shift+ctrl+f'],
    ['ctrl and shift', press('I', { ctrlKey: true, shiftKey: true }), false, 'ctrl+shift+i'],
    ['the meta key as cmd', press('=', { metaKey: true }), false, 'cmd+='],
    ['a named key', press('ArrowUp'), true, 'arrowup'],
  ])('writes %s', (_case, event, mac, combination) => {
    expect(keyCombination(event, mac)).toBe(combination)
  })

  it.each([
    ['Mozilla/5.0 (Macintosh; Intel Mac OS X 14_0) AppleWebKit/537.36', true],
    ['something MAC OS X something', true],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64) AppleWebKit/537.36', false],
    ['Mozilla/5.0 (X11; Linux x86_64)', false],
  ])('user agent %j is macOS: %s', (userAgent, mac) => {
    expect(isMacUserAgent(userAgent)).toBe(mac)
  })
})

describe('shortcut matching', () => {
  it.each([
    [entry('Alt+K', 'Cmd+K'), 'alt+k', false, true],
    [entry('Alt+K', 'Cmd+K'), 'alt+k', true, false],
    [entry('Alt+K', 'Cmd+K'), 'cmd+k', true, true],
    [entry('Escape'), 'escape', true, true],
    [entry('Shift+Enter'), 'shift+enter', false, true],
    [entry('Shift+Enter'), 'enter', false, false],
    [entry('Ctrl+Enter'), 'ctrl+enter', true, true],
    [entry('ArrowUp/ArrowDown'), 'arrowup', false, true],
    [entry('ArrowUp/ArrowDown'), 'arrowdown', false, true],
    [entry('ArrowUp/ArrowDown'), 'arrowleft', false, false],
    [entry('ArrowUp/ArrowDown'), 'arrowup/arrowdown', false, false],
    [entry('Ctrl+/'), 'ctrl+/', false, true],
  ])('%j against "%s" (macOS %s): %s', (shortcut, combination, mac, matches) => {
    expect(matchesCombination(shortcut, combination, mac)).toBe(matches)
  })
})
