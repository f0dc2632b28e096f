import { storeToRefs } from 'pinia'
import { nextTick, onMounted, onUnmounted } from 'vue'
import { useRouter } from 'vue-router'
import { isDesktopHost } from '@/desktop/host'
import { followWindowBackground } from '@/desktop/window/window-background'
import { useSettingStore } from '../setting/store'
import { initTheme } from '../theme/engine'
import { provideUserSession } from '../user/session-provider'
import { afterFirstFrame } from './first-frame'
import { removeBootPlaceholder } from './placeholder'

/**
 * Everything a document starts once its root component has mounted, and stops when it unmounts.
 * Only what the first page's look needs runs before it is shown; the placeholder stays until then,
 * and requests to the host and the service wait until the page has been painted.
 */
export function useAppShell(): void {
  const setting = useSettingStore()
  const router = useRouter()
  const stops: Array<() => void> = []
  let unmounted = false
  // Before any child component can send a request.
  provideUserSession()

  onMounted(async () => {
    const { settingPage, isThemeChangeLoad } = storeToRefs(setting)
    stops.push(initTheme({ settingPage, isThemeChangeLoad }).dispose)
    if (isDesktopHost())
      stops.push(followWindowBackground())
    setting.trackWidthClass()
    stops.push(setting.shortcutManager.initShortcuts())
    // A refused first navigation must not leave the placeholder up.
    await router.isReady().catch(() => {})
    await nextTick()
    removeBootPlaceholder()
    await afterFirstFrame()
    // The rest is its own chunk, fetched once the page is shown.
    const { startDocumentServices } = await import('./document-services')
    // A shell gone before its first frame starts nothing.
    if (unmounted)
      return
    await startDocumentServices(router, stops)
  })

  onUnmounted(() => {
    unmounted = true
    stops.splice(0).forEach(stop => stop())
  })
}
