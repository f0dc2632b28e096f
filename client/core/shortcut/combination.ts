import type { ShortcutEntry } from './defaults'

export function isMacUserAgent(userAgent: string): boolean {
  return /macintosh|mac os x/i.test(userAgent)
}

export function getModifierKey(mac: boolean): 'Cmd' | 'Ctrl' {
  return mac ? 'Cmd' : 'Ctrl'
}

export function getPlatformKey(entry: ShortcutEntry, mac: boolean): string {
  return mac && entry.macKey ? entry.macKey : entry.key
}

type KeyEventLike = Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'altKey' | 'shiftKey' | 'metaKey'>

/**
 * The event as a lower-case combination such as "ctrl+shift+f", modifiers in the platform's
 * usual order; empty for an event without a key (autofill sends such key presses).
 */
export function keyCombination(event: KeyEventLike, mac: boolean): string {
  if (!event.key)
    return ''
  const held: Record<string, boolean> = { cmd: event.metaKey, alt: event.altKey, shift: event.shiftKey, ctrl: event.ctrlKey }
  const order = mac ? ['cmd', 'alt', 'shift', 'ctrl'] : ['ctrl', 'alt', 'shift', 'cmd']
  const key = event.key === ' ' ? 'space' : event.key.toLowerCase()
  return [...order.filter(modifier => held[modifier]), key].join('+')
}

const ARROW_PAIR = 'arrowup/arrowdown'

export function matchesCombination(entry: ShortcutEntry, combination: string, mac: boolean): boolean {
  const wanted = getPlatformKey(entry, mac).toLowerCase()
  if (wanted === ARROW_PAIR)
    return combination === 'arrowup' || combination === 'arrowdown'
  return wanted === combination
}
