import type { HostPlatform } from '@/desktop/commands'
import { defineStore } from 'pinia'
import { computed, ref } from 'vue'
import { invoke, isDesktopHost } from '@/desktop/host'
import { getSystemConstant } from '../api/res'
import { ResultCode } from '../constants/result-code'
import { OS_TYPE_STORAGE_KEY } from '../constants/storage-keys'
import { defaultSystemConstant } from './system-constant'

/** Where the client runs: a host platform, or "web" in a plain browser. */
export type AppPlatform = HostPlatform | 'web'

const desktopOsTypes: readonly AppPlatform[] = ['windows', 'linux', 'macos']
const mobileOsTypes: readonly AppPlatform[] = ['android', 'ios']

export const useSettingStore = defineStore('setting', () => {
  const appPlatform = ref<AppPlatform>('web')
  const osType = ref<AppPlatform>('web')
  const systemConstant = ref(defaultSystemConstant())

  const isWeb = computed(() => appPlatform.value === 'web')
  const isDesktop = computed(() => desktopOsTypes.includes(osType.value))
  const isMobile = computed(() => mobileOsTypes.includes(osType.value))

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

  /** Replaces the default limits with the service's; on failure the defaults stay. */
  async function loadSystemConstant(): Promise<void> {
    try {
      const reply = await getSystemConstant()
      if (reply.code === ResultCode.SUCCESS)
        systemConstant.value = reply.data
      else
        console.error('获取OSS配置失败', reply)
    }
    catch (error) {
      console.error('获取OSS配置失败', error)
    }
  }

  return {
    appPlatform,
    osType,
    systemConstant,
    isWeb,
    isDesktop,
    isMobile,
    detectPlatform,
    loadSystemConstant,
  }
})
