import { useEventListener } from '@vueuse/core'
import { invoke, isDesktopHost } from '@/desktop/host'

/** Opens addresses in the system browser inside the host, in a new tab in a browser. */
export function useOpenUrl() {
  async function openUrl(url: string): Promise<void> {
    if (!isDesktopHost()) {
      window.open(url, '_blank')
      return
    }
    try {
      await invoke('opener|open_url', { url })
    }
    catch (error) {
      console.error('open url failed:', url, error)
    }
  }
  return { openUrl }
}

/**
 * On mobile hosts a link to an outside page would replace the application in its own web view,
 * so while `enabled` holds, clicks on "http…" links with target "_blank" go to the system browser.
 */
export function useExternalLinkTakeover(enabled: () => boolean): void {
  const { openUrl } = useOpenUrl()
  useEventListener(document, 'click', (event: MouseEvent) => {
    if (!enabled())
      return
    const link = event.target instanceof Element ? event.target.closest('a') : null
    if (!link || link.target !== '_blank' || !link.href.startsWith('http'))
      return
    event.preventDefault()
    void openUrl(link.href)
  }, { capture: true })
}
