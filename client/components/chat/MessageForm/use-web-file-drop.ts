import { ref } from 'vue'
import { isDesktopHost } from '@/desktop/host'

/**
 * Files dropped on the input in a browser. The desktop host reports drops by path instead
 * (useDesktopFileDrop), so there the page's own drop only stops the browser from opening the file.
 */
export function useWebFileDrop(options: { isAiRoom: () => boolean, take: (files: File[]) => void, focus: () => void }) {
  const dragging = ref(false)
  const byHost = isDesktopHost()

  function onDragOver(event: DragEvent): void {
    if (!event.dataTransfer?.types.includes('Files'))
      return
    event.preventDefault()
    dragging.value = !byHost && !options.isAiRoom()
  }

  function onDrop(event: DragEvent): void {
    dragging.value = false
    const files = Array.from(event.dataTransfer?.files ?? [])
    if (!files.length)
      return
    event.preventDefault()
    if (byHost)
      return
    options.focus()
    options.take(files)
  }

  return { dragging, onDragOver, onDrop, onDragLeave: () => dragging.value = false }
}
