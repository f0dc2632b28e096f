import { onActivated, onDeactivated, onMounted, onUnmounted } from 'vue'

export interface DocumentHead {
  title: string
  description?: string
  keywords?: string
}

function metaTag(name: string): HTMLMetaElement {
  let meta = document.head.querySelector<HTMLMetaElement>(`meta[name="${name}"]`)
  if (!meta) {
    meta = document.createElement('meta')
    meta.name = name
    document.head.append(meta)
  }
  return meta
}

function readHead(): Required<DocumentHead> {
  return { title: document.title, description: metaTag('description').content, keywords: metaTag('keywords').content }
}

function writeHead(head: Required<DocumentHead>): void {
  document.title = head.title
  metaTag('description').content = head.description
  metaTag('keywords').content = head.keywords
}

// Heads of the pages showing, innermost last; the document shows the last one laid over the head it had before.
const shown: DocumentHead[] = []
let original: Required<DocumentHead> | undefined

function refresh(): void {
  if (!original)
    return
  const head = shown.reduce<Required<DocumentHead>>((all, next) => ({ ...all, ...next }), original)
  writeHead(head)
  if (shown.length === 0)
    original = undefined
}

/**
 * Sets the document's title, description and keywords while the component shows (a cached page
 * sets them again when it comes back) and puts the previous ones back when it goes. Set on mount,
 * so that a page wins over the components inside it.
 */
export function useDocumentHead(head: DocumentHead): void {
  const show = (): void => {
    if (shown.includes(head))
      return
    original ??= readHead()
    shown.push(head)
    refresh()
  }
  const hide = (): void => {
    const index = shown.indexOf(head)
    if (index < 0)
      return
    shown.splice(index, 1)
    refresh()
  }
  onMounted(show)
  onActivated(show)
  onDeactivated(hide)
  onUnmounted(hide)
}
