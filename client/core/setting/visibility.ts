import { useChatStore } from '@/core/chat/store'
import { appRouter } from '../router/current'

/** Messages count as seen only while the chat page shows in a visible document. */
export function trackChatVisibility(doc: Document = document): () => void {
  const chat = useChatStore()
  const update = (): void => {
    chat.isVisible = appRouter()?.currentRoute.value.path === '/' && doc.visibilityState !== 'hidden'
  }
  doc.addEventListener('visibilitychange', update)
  // Entering or leaving the chat page changes it too, not only the document's visibility.
  const stopRoute = appRouter()?.afterEach(update)
  update()
  return () => {
    doc.removeEventListener('visibilitychange', update)
    stopRoute?.()
  }
}
