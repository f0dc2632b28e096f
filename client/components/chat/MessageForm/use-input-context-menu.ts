import type { Ref } from 'vue'
import { ref } from 'vue'
import { rangeIn } from './input-dom'

export type InputMenuAction = 'cut' | 'copy' | 'paste' | 'selectAll'

/** The input's own context menu in place of the browser's. */
export function useInputContextMenu(input: Ref<HTMLElement | undefined>, options: { paste: () => Promise<void>, changed: () => void }) {
  const menu = ref<{ x: number, y: number, hasSelection: boolean }>()

  function open(event: MouseEvent): void {
    const element = input.value
    if (!element || element.getAttribute('contenteditable') !== 'true')
      return
    event.preventDefault()
    const range = rangeIn(element)
    menu.value = { x: event.clientX, y: event.clientY, hasSelection: !!range && !range.collapsed }
  }

  function run(action: InputMenuAction): void {
    const element = input.value
    if (!element)
      return
    if (action === 'paste') {
      void options.paste()
      return
    }
    if (action === 'selectAll') {
      element.focus()
      const range = document.createRange()
      range.selectNodeContents(element)
      window.getSelection()?.removeAllRanges()
      window.getSelection()?.addRange(range)
      return
    }
    document.execCommand(action)
    if (action === 'cut')
      options.changed()
  }

  return { menu, open, run, close: () => menu.value = undefined }
}
