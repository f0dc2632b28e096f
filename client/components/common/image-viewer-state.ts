import type { ComputedRef } from 'vue'
import { computed, onBeforeUnmount, reactive } from 'vue'

interface ImageViewerState {
  visible: boolean
  urls: string[]
  index: number
  onClose?: () => void
}

/** The one image viewer of the document. */
export const imageViewer = reactive<ImageViewerState>({ visible: false, urls: [], index: 0 })

/** Shows `urls` from `index`; `onClose` runs once the viewer has closed. */
export function openImageViewer(urls: string[], index = 0, onClose?: () => void): void {
  if (!urls.length)
    return
  Object.assign(imageViewer, { visible: true, urls, index: Math.min(Math.max(index, 0), urls.length - 1), onClose })
}

// Mounted viewers in order; only the first draws, so a widget may bring its own for pages without one.
const hosts = reactive<symbol[]>([])

/** Registers a mounted viewer; true while it is the one that draws. */
export function useViewerHost(): ComputedRef<boolean> {
  const id = Symbol('image-viewer')
  hosts.push(id)
  onBeforeUnmount(() => hosts.splice(hosts.indexOf(id), 1))
  return computed(() => hosts[0] === id)
}
