import type { Router } from 'vue-router'
import { watch } from 'vue'
import { invoke, isDesktopHost } from '@/desktop/host'
import { startDesktopDocument } from '@/desktop/window/document-start'
import { startPushChannel } from '@/realtime/channel-starter'
import { isUnder } from '../router/routes'
import { askBrowserNotificationPermission } from '../setting/browser-notification'
import { useSettingStore } from '../setting/store'
import { trackChatVisibility } from '../setting/visibility'
import { windowsVersion } from '../setting/windows-version'
import { startTrayGlue } from '../tray/glue'
import { useUserStore } from '../user/store'

// Loaded after the first page's frame: none of this shapes how the page looks, and the chat,
// upload and push code it pulls in would otherwise be compiled before the first form is usable.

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
 * Starts the session, the service's constants, the platform, updates, the desktop window's glue and
 * the push channel; `stops` receives each clean-up as it starts.
 */
export async function startDocumentServices(router: Router, stops: Array<() => void>): Promise<void> {
  const setting = useSettingStore()
  const user = useUserStore()
  stops.push(trackChatVisibility())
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
}
