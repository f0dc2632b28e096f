import type { ShortcutEntry } from '../shortcut/defaults'
import { describe, expect, it } from 'vitest'
import { defaultShortcuts } from '../shortcut/defaults'
import { conflictMessage, isCombinationTaken, recordedParts, storedCombination } from './shortcut-recording'

function press(key: string, modifiers: Partial<Record<'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey', boolean>> = {}) {
  return { key, ctrlKey: false, altKey: false, shiftKey: false, metaKey: false, ...modifiers }
}

describe('recording', () => {
  it.each([
    [press('w', { ctrlKey: true }), false, ['Ctrl', 'W']],
    [press('K', { shiftKey: true, altKey: true, ctrlKey: true }), false, ['Ctrl', 'Alt', 'Shift', 'K']],
    [press(' ', { altKey: true }), false, ['Alt', 'Space']],
    [press('ArrowUp'), false, ['Arrowup']],
    [press('Enter', { metaKey: true, ctrlKey: true }), false, ['Ctrl', 'Cmd', 'Enter']],
    // macOS orders the modifiers as the manager matches them there.
    [press('k', { metaKey: true, altKey: true }), true, ['Cmd', 'Alt', 'K']],
  ])('%j (mac: %s) records %j', (event, mac, parts) => {
    expect(recordedParts(event, mac)).toEqual(parts)
  })

  it.each(['Control', 'Alt', 'Shift', 'Meta', ''])('a lone %j keeps recording', (key) => {
    expect(recordedParts(press(key, { ctrlKey: true }), false)).toBeUndefined()
  })

  it('shows the conflict with the parts spaced', () => {
    expect(conflictMessage(['Ctrl', 'W'])).toBe('快捷键 "Ctrl + W" 已被使用')
  })
})

describe('conflicts', () => {
  const entries = defaultShortcuts()
  const entry = (eventType: ShortcutEntry['eventType']) => entries.find(item => item.eventType === eventType)!

  it.each([
    ['the theme shortcut on the close shortcut\'s keys', 'toggle-theme', ['Ctrl', 'W'], false, true],
    ['an entry on its own keys', 'close-window', ['Ctrl', 'W'], false, false],
    ['free keys', 'toggle-theme', ['Alt', 'T'], false, false],
    // A key pressed in the message input reaches the window's application shortcuts as well.
    ['an application shortcut on the send key', 'toggle-theme', ['Enter'], false, true],
    ['a message shortcut on the minimise key', 'send-message', ['Escape'], false, true],
    ['the line break on the arrow keys of the conversation switch', 'line-break', ['Arrowdown'], false, true],
    ['keys the browser engine swallows', 'send-message', ['Ctrl', 'S'], false, true],
    ['on macOS, the close shortcut\'s Cmd+W', 'toggle-theme', ['Cmd', 'W'], true, true],
    ['on macOS, Ctrl+W is free', 'toggle-theme', ['Ctrl', 'W'], true, false],
  ] as const)('%s: taken %s', (_case, eventType, parts, mac, taken) => {
    expect(isCombinationTaken(parts, entry(eventType), entries, mac)).toBe(taken)
  })

  it('a recorded combination is stored as the manager matches it', () => {
    expect(storedCombination(recordedParts(press('w', { ctrlKey: true }), false)!)).toBe('Ctrl+W')
  })
})
