import type { MaybeRefOrGetter } from 'vue'
import type { ShortcutCategory, ShortcutEntry, ShortcutEventType } from './defaults'
import { ref } from 'vue'
import { usePersistedPerUser } from '../storage/persisted'
import { getModifierKey, getPlatformKey, isMacUserAgent, keyCombination, matchesCombination } from './combination'
import { BLOCKED_COMBINATIONS, defaultShortcuts } from './defaults'

export type ShortcutHandler = (event: KeyboardEvent) => void

export interface ShortcutManagerOptions {
  /** The signed-in user's id; each user has a list of their own. */
  userId: MaybeRefOrGetter<string | number | null | undefined>
  /** Handlers known from the start, by event type; the composer adds its own later. */
  handlers?: Partial<Record<ShortcutEventType, ShortcutHandler>>
  userAgent?: () => string
}

/** The user's keyboard shortcuts, persisted per user, and the matching of key presses against them. */
export function useShortcutManager(options: ShortcutManagerOptions) {
  const userAgent = options.userAgent ?? (() => navigator.userAgent)
  const isMac = (): boolean => isMacUserAgent(userAgent())

  const shortcuts = usePersistedPerUser(userId => `shortcuts_${userId}`, options.userId, defaultShortcuts())

  const handlers = new Map(Object.entries(options.handlers ?? {})) as Map<ShortcutEventType, ShortcutHandler>
  const isComposing = ref(false)

  const findEntry = (key: string, category: ShortcutCategory): ShortcutEntry | undefined =>
    shortcuts.value.find(entry => entry.key === key && entry.category === category)

  function getShortcutByKey(eventType: ShortcutEventType): ShortcutEntry | undefined {
    return shortcuts.value.find(entry => entry.eventType === eventType)
  }

  function getShortcutsByCategory(category: ShortcutCategory): ShortcutEntry[] {
    return shortcuts.value.filter(entry => entry.category === category)
  }

  function updateShortcut(key: string, category: ShortcutCategory, changes: Partial<ShortcutEntry>): void {
    const entry = findEntry(key, category)
    if (entry)
      Object.assign(entry, changes)
  }

  function toggleShortcut(key: string, category: ShortcutCategory, enabled: boolean): void {
    const entry = findEntry(key, category)
    if (entry)
      entry.enabled = enabled
  }

  function resetShortcuts(): void {
    shortcuts.value = defaultShortcuts()
  }

  function hasConflict(key: string, category: ShortcutCategory, editingKey?: string): boolean {
    return key !== editingKey && findEntry(key, category) !== undefined
  }

  function updateShortHandlers(eventType: ShortcutEventType, handler: ShortcutHandler): void {
    handlers.set(eventType, handler)
  }

  function isEnabled(eventType: ShortcutEventType, category: ShortcutCategory): boolean {
    return shortcuts.value.find(entry => entry.eventType === eventType && entry.category === category)?.enabled ?? false
  }

  /** Runs the shortcut the key press stands for in the category; true when it was handled. */
  function handleKeyEvent(event: KeyboardEvent, category: ShortcutCategory): boolean {
    // An open overlay (image viewer, player) used the key already: Escape closes it, not the window.
    if (event.defaultPrevented)
      return false
    const mac = isMac()
    const combination = keyCombination(event, mac)
    const entry = shortcuts.value.find(candidate =>
      candidate.category === category && candidate.enabled && matchesCombination(candidate, combination, mac))
    const handler = entry && handlers.get(entry.eventType)
    if (!entry || !handler)
      return false

    const run = (preventDefault: boolean): true => {
      if (preventDefault)
        event.preventDefault()
      handler(event)
      return true
    }
    if (category === 'app')
      return run(true)
    switch (entry.eventType) {
      case 'send-message':
        // Enter also confirms an input-method candidate; that must not send.
        return isComposing.value ? false : run(true)
      case 'line-break':
        // The input inserts the line break itself for its own Shift+Enter.
        return getPlatformKey(entry, mac).toLowerCase() === 'shift+enter' ? false : run(true)
      case 'switch-chat':
        return event.key === 'ArrowUp' || event.key === 'ArrowDown' ? run(false) : false
      default:
        return false
    }
  }

  const handleInputShortcuts = (event: KeyboardEvent): boolean => handleKeyEvent(event, 'local')

  /** Installs the window's listeners; the result removes them. */
  function initShortcuts(target: Window = window): () => void {
    const onKeyDown = (event: KeyboardEvent): void => {
      if (BLOCKED_COMBINATIONS.has(keyCombination(event, isMac()))) {
        event.preventDefault()
        event.stopPropagation()
        return
      }
      handleKeyEvent(event, 'app')
    }
    const onContextMenu = (event: Event): void => event.preventDefault()
    target.addEventListener('keydown', onKeyDown)
    target.addEventListener('contextmenu', onContextMenu)
    return () => {
      target.removeEventListener('keydown', onKeyDown)
      target.removeEventListener('contextmenu', onContextMenu)
    }
  }

  return {
    shortcuts,
    isComposing,
    getShortcutByKey,
    getShortcutsByCategory,
    updateShortcut,
    toggleShortcut,
    resetShortcuts,
    hasConflict,
    updateShortHandlers,
    startComposition: () => void (isComposing.value = true),
    endComposition: () => void (isComposing.value = false),
    handleKeyEvent,
    handleInputShortcuts,
    initShortcuts,
    isEnabled,
    getModifierKey: () => getModifierKey(isMac()),
    getPlatformKey: (entry: ShortcutEntry) => getPlatformKey(entry, isMac()),
  }
}

export type ShortcutManager = ReturnType<typeof useShortcutManager>
