import { usePreferredDark } from '@vueuse/core'
import { defineStore } from 'pinia'
import { computed, markRaw, ref } from 'vue'
import { closeWindow, minimizeWindow } from '@/desktop/window/window-manager'
import { appRouter } from '../router/current'
import { useShortcutManager } from '../shortcut/manager'
import { appShortcutHandlers } from '../shortcut/window-actions'
import { useThemeEngine } from '../theme/engine'
import { useUserStore } from '../user/store'
import { createAppUpdater } from './app-updater'
import { bindAutoStart } from './auto-start'
import { contextMenuThemeOf } from './context-menu-theme'
import { changeDownloadDir } from './download-dir'
import { askNotificationPermission, ensureDownloadDir } from './host-files'
import { resetHostSettings } from './host-reset'
import { createPlatformState } from './platform-state'
import { loadTranslationTools } from './pre-data'
import { createPreferenceState, resetPreferences } from './preference-state'
import { DEFAULT_RTC_CALL_BELL_URL } from './setting-page'
import { createSystemConstantState } from './system-constant-state'
import { loadSystemFonts } from './system-fonts'

export type { AppPlatform } from './platform-state'
export type { SysPermission } from './preference-state'

/** Preferences, platform, service limits, updater and auto-start of one document, under one store id. */
export const useSettingStore = defineStore('setting', () => {
  const preferences = createPreferenceState()
  const { settingPage, fileDownloadMap, sysPermission, appDataDownloadDirUrl } = preferences
  const platform = createPlatformState(settingPage)
  const { isWeb, isDesktop, isMobile, appPlatform } = platform
  const constants = createSystemConstantState()

  const isThemeChangeLoad = ref(false)
  const showDownloadPanel = ref(false)

  const translationTool = computed(() => settingPage.value.translation.list.find(tool => tool.value === settingPage.value.translation.value))
  const isDefaultRtcCallBell = computed(() => settingPage.value.rtcCallBellUrl === DEFAULT_RTC_CALL_BELL_URL)
  const fileDownloadList = computed(() => Object.values(fileDownloadMap.value).sort((a, b) => b.downloadTime - a.downloadTime))
  const systemDark = usePreferredDark()
  const contextMenuTheme = computed(() => contextMenuThemeOf(settingPage.value.modeToggle.value, systemDark.value))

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
    ignoreVersion: preferences.ignoreVersion,
    canUpdate: () => !isWeb.value && !isMobile.value,
    isMacos: () => appPlatform.value === 'macos',
    currentPath: () => appRouter()?.currentRoute.value.path ?? '',
  })

  /** Host windows other than the message popup: notification permission and download directory. */
  async function prepareHostWindow(): Promise<void> {
    if (isWeb.value)
      return
    sysPermission.value.isNotification = await askNotificationPermission()
    await ensureDownloadDir(appDataDownloadDirUrl, appPlatform.value)
  }

  /** Back to every default, then restart the client. */
  async function reset(): Promise<void> {
    resetUpdater()
    isThemeChangeLoad.value = false
    showDownloadPanel.value = false
    resetPreferences(preferences, !isWeb.value)
    if (isWeb.value)
      return
    await resetHostSettings({ isDesktop: isDesktop.value, appPlatform: appPlatform.value, appDataDownloadDirUrl })
  }

  return {
    ...preferences,
    ...platform,
    ...constants,
    isThemeChangeLoad,
    showDownloadPanel,
    appUploader,
    shortcutManager,
    translationTool,
    isDefaultRtcCallBell,
    fileDownloadList,
    contextMenuTheme,
    prepareHostWindow,
    bindAutoStart: () => bindAutoStart(settingPage),
    loadSettingPreData: () => loadTranslationTools(settingPage, useUserStore().getTokenFn),
    loadSystemFonts: () => loadSystemFonts(settingPage),
    /** The caller opens the folder picker; its answer becomes the download directory. */
    changeDownloadDir: (pickFolder: () => Promise<string | null>) => changeDownloadDir(appDataDownloadDirUrl, appPlatform.value, pickFolder),
    checkUpdates,
    handleAppUpdate,
    reset,
  }
})
