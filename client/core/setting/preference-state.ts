import type { SettingPage } from './setting-page'
import { storeKey, usePersisted } from '../storage/persisted'
import { builtInFonts } from '../theme/fonts'
import { defaultSettingPage, withDefaultFields } from './setting-page'

export interface SysPermission { isNotification: boolean, isNotificationSound: boolean }

export interface DownloadRecord { downloadTime: number, [field: string]: unknown }

const defaultSysPermission = (): SysPermission => ({ isNotification: false, isNotificationSound: true })

const key = (field: string) => storeKey('setting', field)

/** The persisted preferences of the settings store, shared by every window through local storage. */
export function createPreferenceState() {
  const sysPermission = usePersisted(key('sysPermission'), defaultSysPermission())
  const ignoreVersion = usePersisted<string[]>(key('ignoreVersion'), [])
  const isOpenContactSearch = usePersisted(key('isOpenContactSearch'), true)
  const selectExtendMenuList = usePersisted<unknown[]>(key('selectExtendMenuList'), [])
  const extendOpenInNewWindow = usePersisted(key('extendOpenInNewWindow'), true)
  const settingPage = usePersisted<SettingPage>(key('settingPage'), defaultSettingPage())
  const fileDownloadMap = usePersisted<Record<string, DownloadRecord>>(key('fileDownloadMap'), {})
  const appDataDownloadDirUrl = usePersisted(key('appDataDownloadDirUrl'), '')
  // Records stored by earlier versions lack newer fields; they read as their defaults.
  settingPage.value = withDefaultFields(settingPage.value, defaultSettingPage())

  return {
    sysPermission,
    ignoreVersion,
    isOpenContactSearch,
    selectExtendMenuList,
    extendOpenInNewWindow,
    settingPage,
    fileDownloadMap,
    appDataDownloadDirUrl,
  }
}

export type PreferenceState = ReturnType<typeof createPreferenceState>

/** Every preference back to its default; `withHost` keeps the host-only defaults. */
export function resetPreferences(state: PreferenceState, withHost: boolean): void {
  state.ignoreVersion.value = []
  state.isOpenContactSearch.value = true
  state.sysPermission.value = defaultSysPermission()
  state.settingPage.value = defaultSettingPage(withHost)
  state.selectExtendMenuList.value = []
  state.extendOpenInNewWindow.value = true
  state.fileDownloadMap.value = {}
  state.appDataDownloadDirUrl.value = ''
  state.settingPage.value.fontFamily.list = builtInFonts()
}
