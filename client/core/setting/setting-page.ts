import type { FontOption } from '../theme/fonts'
import type { ThemeConfig } from '../theme/themes'
import { NotificationType } from '../constants/notification.ts'

export interface LabeledOption<T> { label: string, value: T }

export interface TranslationTool { label?: string, value: number, [field: string]: unknown }

/** The preference record the settings pages edit. */
export interface SettingPage {
  fontFamily: { value: string, list: FontOption[] }
  fontSize: { value: number, list: LabeledOption<number>[] }
  modeToggle: { value: string, list: LabeledOption<string>[] }
  customThemeConfig?: ThemeConfig | null
  translation: { value: number, targetLang: string, stream: boolean, list: TranslationTool[] }
  isAutoStart: boolean
  isCloseAllTransition: boolean
  animation: {
    pageTransition: boolean
    listTransition: boolean
    msgListSkeleton: boolean
    dialogTransition: boolean
    messageTransition: boolean
    themeTransition: boolean
    hardwareAcceleration: boolean
    msgListScrollBottomAnimate: boolean
  }
  isWindow10Shadow: boolean
  notificationType: NotificationType
  rtcCallBellUrl: string
  audioDevice: {
    defaultMicrophone: string
    microphoneList: { deviceId: string, label: string }[]
    lastSelectedMicrophone: string
    autoDetectDevice: boolean
  }
}

export const DEFAULT_RTC_CALL_BELL_URL = '/sound/bell.mp3'

/** A fresh default record; in a browser (or before the platform is known) messages notify by the system. */
export function defaultSettingPage(onHost = false): SettingPage {
  return {
    fontFamily: { value: '0xProtoNerdFont', list: [] },
    fontSize: {
      value: 16,
      list: [
        { label: '小', value: 12 },
        { label: '中', value: 14 },
        { label: '默认', value: 16 },
        { label: '超大', value: 18 },
      ],
    },
    modeToggle: {
      value: 'system',
      list: [
        { label: '系统', value: 'system' },
        { label: '日间', value: 'light' },
        { label: '夜间', value: 'dark' },
      ],
    },
    customThemeConfig: undefined,
    translation: { value: 1, targetLang: 'zh', stream: false, list: [] },
    isAutoStart: false,
    isCloseAllTransition: false,
    animation: {
      pageTransition: true,
      listTransition: true,
      msgListSkeleton: true,
      dialogTransition: true,
      messageTransition: true,
      themeTransition: true,
      hardwareAcceleration: false,
      msgListScrollBottomAnimate: false,
    },
    isWindow10Shadow: false,
    notificationType: onHost ? NotificationType.TRAY : NotificationType.SYSTEM,
    rtcCallBellUrl: DEFAULT_RTC_CALL_BELL_URL,
    audioDevice: { defaultMicrophone: 'default', microphoneList: [], lastSelectedMicrophone: '', autoDetectDevice: true },
  }
}

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

/**
 * Fills the fields a record stored by an earlier version lacks (also inside nested groups such as
 * `animation`) with their defaults; stored values win everywhere else.
 */
export function withDefaultFields<T>(stored: T, defaults: T): T {
  if (!isRecord(stored) || !isRecord(defaults))
    return stored === undefined ? defaults : stored
  const filled: Record<string, unknown> = { ...stored }
  for (const [field, value] of Object.entries(defaults)) {
    if (!(field in filled))
      filled[field] = value
    else if (isRecord(value) && isRecord(filled[field]) && !Array.isArray(value))
      filled[field] = withDefaultFields(filled[field], value)
  }
  return filled as T
}
