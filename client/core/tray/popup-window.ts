import type { AppPlatform } from '@/core/setting/platform-state'
import { useDebounceFn } from '@vueuse/core'
import { invoke } from '@/desktop/host'
import { popupPosition } from './placement'

export const POPUP_LABEL = 'msgbox'
const HIDE_DELAY_MS = 300

export interface PopupControlDeps {
  platform: () => AppPlatform
  /** Something new to list, in tray mode. */
  hasNews: () => boolean
}

async function popupExists(): Promise<boolean> {
  return (await invoke('window|get_all_windows')).includes(POPUP_LABEL)
}

/** Shows the message popup beside the tray icon and hides it when the cursor leaves the icon. */
export function createPopupControl({ platform, hasNews }: PopupControlDeps) {
  const label = POPUP_LABEL

  /** `cursor` in physical pixels. The popup may be built after this document started, so it is looked up each time. */
  async function showAt(cursor: { x: number, y: number }): Promise<void> {
    if (!hasNews() || !await popupExists())
      return
    const scale = await invoke('window|scale_factor', { label }) || window.devicePixelRatio || 1
    if (!await invoke('window|is_visible', { label })) {
      const { height } = await invoke('window|inner_size', { label })
      const { width, height: screenHeight, availWidth, availHeight } = window.screen
      const value = popupPosition({
        platform: platform(),
        px: cursor.x,
        py: cursor.y,
        scale,
        screen: { width, height: screenHeight, availWidth, availHeight },
        height,
      })
      await invoke('window|set_position', { label, value })
    }
    await invoke('window|set_always_on_top', { label, value: true })
    await invoke('window|show', { label })
  }

  // Moving from the icon into the popup focuses it, so a focused popup stays.
  const hideLater = useDebounceFn(async () => {
    if (await popupExists() && !await invoke('window|is_focused', { label }))
      await invoke('window|hide', { label })
  }, HIDE_DELAY_MS)

  return {
    showAt: (cursor: { x: number, y: number }) => showAt(cursor).catch(error => console.warn('popup placement failed:', error)),
    hideLater: () => void hideLater().catch(error => console.warn('popup hide failed:', error)),
  }
}
