import type { Ref } from 'vue'
import type { SettingPage } from './setting-page'
import type { HostPlatform } from '@/desktop/commands'
import { useEventListener } from '@vueuse/core'
import { computed, ref } from 'vue'
import { invoke, isDesktopHost } from '@/desktop/host'
import { OS_TYPE_STORAGE_KEY } from '../constants/storage-keys'

/** Where the client runs: a host platform, or "web" in a plain browser. */
export type AppPlatform = HostPlatform | 'web'

const desktopOsTypes: readonly AppPlatform[] = ['windows', 'linux', 'macos']
const mobileOsTypes: readonly AppPlatform[] = ['android', 'ios']

/** Narrow below this width at start; at most this width after a resize. */
const MOBILE_WIDTH_PX = 768
const START_MOBILE_WIDTH_PX = 640

/** The platform the document runs on and the width class of its window. */
export function createPlatformState(settingPage: Ref<SettingPage>) {
  const appPlatform = ref<AppPlatform>('web')
  const osType = ref<AppPlatform>('web')
  const isMobileSize = ref(document.documentElement.clientWidth < MOBILE_WIDTH_PX)

  const isWeb = computed(() => appPlatform.value === 'web')
  const isDesktop = computed(() => desktopOsTypes.includes(osType.value))
  const isMobile = computed(() => mobileOsTypes.includes(osType.value))
  const isUseWebsocket = computed(() => !isDesktop.value)
  const openShadow = computed(() => appPlatform.value !== 'windows' || settingPage.value.isWindow10Shadow)

  /** Asks the host where it runs; without a host (or when it fails) both stay "web". */
  async function detectPlatform(): Promise<void> {
    if (isDesktopHost()) {
      try {
        const [platform, type] = await Promise.all([invoke('os|platform'), invoke('os|os_type')])
        appPlatform.value = platform
        osType.value = type
      }
      catch (error) {
        console.error('platform detection failed:', error)
      }
    }
    // The boot document reads this before the next start to lay out for the platform at once.
    localStorage.setItem(OS_TYPE_STORAGE_KEY, osType.value)
  }

  /** Width class: strict 640 px at start, then 768 px or less on every resize. */
  function trackWidthClass(onResize?: () => void): void {
    isMobileSize.value = window.innerWidth < START_MOBILE_WIDTH_PX
    useEventListener(window, 'resize', () => {
      isMobileSize.value = window.innerWidth <= MOBILE_WIDTH_PX
      onResize?.()
    })
  }

  return { appPlatform, osType, isMobileSize, isWeb, isDesktop, isMobile, isUseWebsocket, openShadow, detectPlatform, trackWidthClass }
}
