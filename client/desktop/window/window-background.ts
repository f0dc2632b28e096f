import { invoke } from '../host'

/** The colour every window paints under its page, as the theme sets it on the root. */
export function windowBackground(root: HTMLElement = document.documentElement): string {
  return getComputedStyle(root).getPropertyValue('--window-bg').trim()
}

/**
 * Tells the host the page's background colour at once and on every colour-mode change, so a window
 * that must be opaque (no compositor) is filled with it before and around the page.
 */
export function followWindowBackground(root: HTMLElement = document.documentElement): () => void {
  let sent = ''
  const send = () => {
    const color = windowBackground(root)
    if (!color || color === sent)
      return
    sent = color
    invoke('window|set_background_color', { value: color }).catch(error => console.warn('window background failed:', error))
  }
  send()
  const observer = new MutationObserver(send)
  observer.observe(root, { attributes: true, attributeFilter: ['class', 'style'] })
  return () => observer.disconnect()
}
