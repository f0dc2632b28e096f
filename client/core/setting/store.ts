import type { SettingPage } from './setting-page'
import type { HostPlatform } from '@/desktop/commands'
import { useDebounceFn, useEventListener } from '@vueuse/core'
import { defineStore } from 'pinia'
import { computed, markRaw, ref, watch } from 'vue'
import { invoke, isDesktopHost } from '@/desktop/host'
import { closeWindow, minimizeWindow } from '@/desktop/window/window-manager'
import { getSystemConstant } from '../api/res'
import { ResultCode } from '../constants/result-code'
import { OS_TYPE_STORAGE_KEY } from '../constants/storage-keys'
import { closeErrorToasts } from '../http/toast'
import { appRouter } from '../router/current'
import { useShortcutManager } from '../shortcut/manager'
import { appShortcutHandlers } from '../shortcut/window-actions'
import { storeKey, usePersisted } from '../storage/persisted'
import { useThemeEngine } from '../theme/engine'
import { builtInFonts } from '../theme/fonts'
import { useUserStore } from '../user/store'
import { createAppUpdater } from './app-updater'
import { askNotificationPermission, ensureDownloadDir } from './host-files'
import { resetHostSettings } from './host-reset'
import { DEFAULT_RTC_CALL_BELL_URL, defaultSettingPage, withDefaultFields } from './setting-page'
import { defaultSystemConstant } from './system-constant'

/** Where the client runs: a host platform, or "web" in a plain browser. */
export type AppPlatform = HostPlatform | 'web'

const desktopOsTypes: readonly AppPlatform[] = ['windows', 'linux', 'macos']
const mobileOsTypes: readonly AppPlatform[] = ['android', 'ios']

/** Narrow below this width at start; at most this width after a resize. */
const MOBILE_WIDTH_PX = 768
const START_MOBILE_WIDTH_PX = 640

export interface SysPermission { isNotification: boolean, isNotificationSound: boolean }

const defaultSysPermission = (): SysPermission => ({ isNotification: false, isNotificationSound: true })

export const useSettingStore = defineStore('setting', () => {
  const key = (field: string) => storeKey('setting', field)

  const sysPermission = usePersisted(key('sysPermission'), defaultSysPermission())
  const ignoreVersion = usePersisted<string[]>(key('ignoreVersion'), [])
  const isOpenContactSearch = usePersisted(key('isOpenContactSearch'), true)
  const selectExtendMenuList = usePersisted<unknown[]>(key('selectExtendMenuList'), [])
  const extendOpenInNewWindow = usePersisted(key('extendOpenInNewWindow'), true)
  const settingPage = usePersisted<SettingPage>(key('settingPage'), defaultSettingPage())
  const fileDownloadMap = usePersisted<Record<string, { downloadTime: number, [field: string]: unknown }>>(key('fileDownloadMap'), {})
  const appDataDownloadDirUrl = usePersisted(key('appDataDownloadDirUrl'), '')
  // Records stored by earlier versions lack newer fields; they read as their defaults.
  settingPage.value = withDefaultFields(settingPage.value, defaultSettingPage())

  const appPlatform = ref<AppPlatform>('web')
  const osType = ref<AppPlatform>('web')
  const isMobileSize = ref(document.documentElement.clientWidth < MOBILE_WIDTH_PX)
  const isThemeChangeLoad = ref(false)
  const showDownloadPanel = ref(false)
  const systemConstant = ref(defaultSystemConstant())

  const isWeb = computed(() => appPlatform.value === 'web')
  const isDesktop = computed(() => desktopOsTypes.includes(osType.value))
  const isMobile = computed(() => mobileOsTypes.includes(osType.value))
  const isUseWebsocket = computed(() => !isDesktop.value)
  const openShadow = computed(() => appPlatform.value !== 'windows' || settingPage.value.isWindow10Shadow)
  const translationTool = computed(() => settingPage.value.translation.list.find(tool => tool.value === settingPage.value.translation.value))
  const isDefaultRtcCallBell = computed(() => settingPage.value.rtcCallBellUrl === DEFAULT_RTC_CALL_BELL_URL)
  const fileDownloadList = computed(() => Object.values(fileDownloadMap.value).sort((a, b) => b.downloadTime - a.downloadTime))

  // Raw: the manager holds refs and functions of its own that must not be unwrapped by the store.
  const shortcutManager = markRaw(useShortcutManager({
    userId: () => useUserStore().userId,
    handlers: appShortcutHandlers({
      toggleColorMode: () => void useThemeEngine().toggleColorMode(),
      closeWindow: () => void closeWindow(),
      minimizeWindow: () => void minimizeWindow(),
      isDesktop: () => isDesktop.value,
    }),
  }))

  const { appUploader, checkUpdates, handleAppUpdate, resetUpdater } = createAppUpdater({
    ignoreVersion,
    canUpdate: () => !isWeb.value && !isMobile.value,
    isMacos: () => appPlatform.value === 'macos',
    currentPath: () => appRouter()?.currentRoute.value.path ?? '',
  })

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
      if (reply.code === ResultCode.SUCCESS) {
        systemConstant.value = reply.data
        return
      }
      closeErrorToasts()
      console.error('获取OSS配置失败', reply)
    }
    catch (error) {
      closeErrorToasts()
      console.error('获取OSS配置失败', error)
    }
  }

  /** Host windows other than the message popup: notification permission and download directory. */
  async function prepareHostWindow(): Promise<void> {
    if (isWeb.value)
      return
    sysPermission.value.isNotification = await askNotificationPermission()
    await ensureDownloadDir(appDataDownloadDirUrl, appPlatform.value)
  }

  /** Width class: strict 640 px at start, then 768 px or less on every resize. */
  function trackWidthClass(onResize?: () => void): void {
    isMobileSize.value = window.innerWidth < START_MOBILE_WIDTH_PX
    useEventListener(window, 'resize', () => {
      isMobileSize.value = window.innerWidth <= MOBILE_WIDTH_PX
      onResize?.()
    })
  }

  /** Reads the host's auto-start state, then mirrors every change of the preference to the host. */
  async function bindAutoStart(): Promise<void> {
    try {
      settingPage.value.isAutoStart = await invoke<boolean>('autostart|is_enabled')
    }
    catch {
      settingPage.value.isAutoStart = false
    }
    const apply = useDebounceFn(async (enabled: boolean) => {
      try {
        await invoke(enabled ? 'autostart|enable' : 'autostart|disable')
      }
      catch (error) {
        console.warn('auto-start change failed:', error)
      }
    }, 100)
    watch(() => settingPage.value.isAutoStart, enabled => void apply(enabled))
  }

  /** Back to every default, then restart the client. */
  async function reset(): Promise<void> {
    resetUpdater()
    ignoreVersion.value = []
    isThemeChangeLoad.value = false
    showDownloadPanel.value = false
    isOpenContactSearch.value = true
    sysPermission.value = defaultSysPermission()
    settingPage.value = defaultSettingPage(!isWeb.value)
    selectExtendMenuList.value = []
    extendOpenInNewWindow.value = true
    fileDownloadMap.value = {}
    appDataDownloadDirUrl.value = ''
    settingPage.value.fontFamily.list = builtInFonts()
    if (isWeb.value)
      return
    await resetHostSettings({ isDesktop: isDesktop.value, appPlatform: appPlatform.value, appDataDownloadDirUrl })
  }

  return {
    sysPermission,
    ignoreVersion,
    isOpenContactSearch,
    selectExtendMenuList,
    extendOpenInNewWindow,
    settingPage,
    fileDownloadMap,
    appDataDownloadDirUrl,
    appPlatform,
    osType,
    isMobileSize,
    isThemeChangeLoad,
    showDownloadPanel,
    appUploader,
    systemConstant,
    shortcutManager,
    isWeb,
    isDesktop,
    isMobile,
    isUseWebsocket,
    openShadow,
    translationTool,
    isDefaultRtcCallBell,
    fileDownloadList,
    detectPlatform,
    loadSystemConstant,
    trackWidthClass,
    prepareHostWindow,
    bindAutoStart,
    checkUpdates,
    handleAppUpdate,
    reset,
  }
})
