import { storeToRefs } from 'pinia'
import { nextTick, onMounted, onUnmounted, watch } from 'vue'
import { useRouter } from 'vue-router'
import { invoke, isDesktopHost } from '@/desktop/host'
import { startDesktopDocument } from '@/desktop/window/document-start'
import { followWindowBackground } from '@/desktop/window/window-background'
import { startPushChannel } from '@/realtime/channel-starter'
import { isUnder } from '../router/routes'
import { askBrowserNotificationPermission } from '../setting/browser-notification'
import { useSettingStore } from '../setting/store'
import { trackChatVisibility } from '../setting/visibility'
import { windowsVersion } from '../setting/windows-version'
import { initTheme } from '../theme/engine'
import { startTrayGlue } from '../tray/glue'
import { provideUserSession } from '../user/session-provider'
import { useUserStore } from '../user/store'
import { afterFirstFrame } from './first-frame'
import { removeBootPlaceholder } from './placeholder'

/** Documents without a push channel: the popup, extensions and, on the desktop, sign-in and the settings window. */
export function opensPushChannel(path: string, desktop: boolean): boolean {
  if (isUnder(path, '/msg') || isUnder(path, '/extend'))
    return false
  return !(desktop && (isUnder(path, '/login') || isUnder(path, '/desktop')))
}

/** On Windows 10 the window shadow follows the preference. */
function followWindows10Shadow(): void {
  const setting = useSettingStore()
  const major = Number((navigator as { userAgentData?: { platformVersion?: string } }).userAgentData?.platformVersion?.split('.')[0])
  if (windowsVersion(navigator.userAgent, Number.isNaN(major) ? undefined : major) !== '10')
    return
  // eslint-disable-next-line no-console -- a diagnostic line of the start
  console.log('checkWind10CloseShadow checking...')
  if (!setting.isDesktop)
    return
  watch(() => setting.settingPage.isWindow10Shadow, (value) => {
    void invoke('window|set_shadow', { value }).catch(error => console.warn('window shadow failed:', error))
  }, { immediate: true })
}

/**
 * Everything a document starts once its root component has mounted, and stops when it unmounts.
 * Only what the first page's look needs runs before it is shown; the placeholder stays until then,
 * and requests to the host and the service wait until the page has been painted.
 */
export function useAppShell(): void {
  const setting = useSettingStore()
  const user = useUserStore()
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
    stops.push(trackChatVisibility())
    stops.push(setting.shortcutManager.initShortcuts())
    // A refused first navigation must not leave the placeholder up.
    await router.isReady().catch(() => {})
    await nextTick()
    removeBootPlaceholder()
    await afterFirstFrame()
    // A shell gone before its first frame starts nothing.
    if (unmounted)
      return
    void user.restoreSession()
    void setting.loadSystemConstant()
    await setting.detectPlatform()
    const path = router.currentRoute.value.path
    const desktop = isDesktopHost()
    if (!isUnder(path, '/msg'))
      void setting.checkUpdates(false)
    if (desktop) {
      void setting.bindAutoStart()
      followWindows10Shadow()
      stops.push(await startDesktopDocument(router))
      stops.push(await startTrayGlue(router))
    }
    if (!opensPushChannel(path, desktop))
      return
    stops.push(startPushChannel())
    if (!desktop)
      void askBrowserNotificationPermission().then(granted => setting.sysPermission.isNotification = granted)
  })

  onUnmounted(() => {
    unmounted = true
    stops.splice(0).forEach(stop => stop())
  })
}
