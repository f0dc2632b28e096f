import type { ShortcutEntry } from '../shortcut/defaults'
import { getPlatformKey, keyCombination, matchesCombination } from '../shortcut/combination'
import { BLOCKED_COMBINATIONS } from '../shortcut/defaults'

type KeyEventLike = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey'>

const MODIFIER_KEYS: ReadonlySet<string> = new Set(['Control', 'Alt', 'Shift', 'Meta', 'OS'])

/** First letter upper case, the rest lower case: "arrowup" → "Arrowup". */
function capitalise(part: string): string {
  return part.charAt(0).toUpperCase() + part.slice(1).toLowerCase()
}

/**
 * The parts of a recorded key press, modifiers first in the order the shortcut manager matches them
 * on this platform (the meta key is "Cmd", as the manager names it); undefined while only a modifier
 * is held, so that recording goes on.
 */
export function recordedParts(event: KeyEventLike, mac: boolean): string[] | undefined {
  if (!event.key || MODIFIER_KEYS.has(event.key))
    return undefined
  const held: Record<string, boolean> = { Ctrl: event.ctrlKey, Alt: event.altKey, Shift: event.shiftKey, Cmd: event.metaKey }
  const order = mac ? ['Cmd', 'Alt', 'Shift', 'Ctrl'] : ['Ctrl', 'Alt', 'Shift', 'Cmd']
  const key = event.key === ' ' ? 'Space' : capitalise(event.key)
  return [...order.filter(modifier => held[modifier]), key]
}

/** How the combination is stored: "Ctrl+W". */
export const storedCombination = (parts: readonly string[]) => parts.join('+')

/** How the combination is shown: "Ctrl + W". */
export const shownCombination = (parts: readonly string[]) => parts.join(' + ')

/** The conflict message for a combination already in use. */
export const conflictMessage = (parts: readonly string[]) => `快捷键 "${shownCombination(parts)}" 已被使用`

/** The key press the manager would see for the recorded parts. */
function asKeyPress(parts: readonly string[]): KeyEventLike {
  const modifiers = new Set(parts.slice(0, -1))
  const key = parts.at(-1) ?? ''
  return {
    key: key === 'Space' ? ' ' : key,
    ctrlKey: modifiers.has('Ctrl'),
    altKey: modifiers.has('Alt'),
    shiftKey: modifiers.has('Shift'),
    metaKey: modifiers.has('Cmd'),
  }
}

/**
 * Whether the combination would reach another shortcut's handler. Application shortcuts listen on
 * the whole window, so a key pressed in the message input reaches them too: entries of every
 * category count. The browser engine's own combinations are swallowed before any handler runs.
 */
export function isCombinationTaken(parts: readonly string[], editing: ShortcutEntry, entries: readonly ShortcutEntry[], mac: boolean): boolean {
  const combination = keyCombination(asKeyPress(parts), mac)
  if (combination === getPlatformKey(editing, mac).toLowerCase())
    return false
  if (BLOCKED_COMBINATIONS.has(combination))
    return true
  return entries.some(entry => entry.eventType !== editing.eventType && matchesCombination(entry, combination, mac))
}
