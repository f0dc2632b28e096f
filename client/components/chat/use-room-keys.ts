import { useEventListener } from '@vueuse/core'

function holdsText(target: EventTarget | null): boolean {
  if (target instanceof HTMLInputElement || target instanceof HTMLTextAreaElement)
    return target.value !== ''
  return target instanceof HTMLElement && target.isContentEditable && (target.textContent ?? '') !== ''
}

/** Up and down switch conversations, unless the key would move the cursor through typed text. */
export function useRoomSwitchKeys(switchRoom: (direction: 'down' | 'up') => void, enabled: () => boolean): void {
  useEventListener(window, 'keydown', (event: KeyboardEvent) => {
    if (!enabled() || (event.key !== 'ArrowDown' && event.key !== 'ArrowUp') || holdsText(event.target))
      return
    if (event.altKey || event.ctrlKey || event.metaKey || event.shiftKey)
      return
    event.preventDefault()
    switchRoom(event.key === 'ArrowDown' ? 'down' : 'up')
  })
}
