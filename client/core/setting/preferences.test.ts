import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { NotificationType } from '../constants/notification'
import { defaultSettingPage } from './setting-page'
import { useSettingStore } from './store'
import { windowsVersion } from './windows-version'

function enterHost(answers: Record<string, unknown>) {
  const invoke = vi.fn(async (command: string) => answers[command] ?? null)
  window.__LUMIVALE_HOST__ = { label: 'main', invoke, listen: vi.fn(), emit: vi.fn(), emitTo: vi.fn() }
  return invoke
}

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
})

afterEach(() => {
  delete window.__LUMIVALE_HOST__
  vi.useRealTimers()
})

describe('persisted preferences', () => {
  it.each([
    ['sysPermission', { isNotification: false, isNotificationSound: true }],
    ['ignoreVersion', []],
    ['isOpenContactSearch', true],
    ['selectExtendMenuList', []],
    ['extendOpenInNewWindow', true],
    ['fileDownloadMap', {}],
    ['appDataDownloadDirUrl', ''],
  ])('setting:%s starts as its default and is written at once', (field, value) => {
    const setting = useSettingStore() as unknown as Record<string, unknown>
    expect(setting[field]).toEqual(value)
    const raw = localStorage.getItem(`setting:${field}`)
    expect(typeof value === 'string' ? raw : JSON.parse(raw!)).toEqual(value)
  })

  it('the default record has the documented values', () => {
    const { settingPage } = useSettingStore()
    expect(settingPage).toMatchObject({
      fontFamily: { value: '0xProtoNerdFont' },
      fontSize: { value: 16, list: [{ label: '小', value: 12 }, { label: '中', value: 14 }, { label: '默认', value: 16 }, { label: '超大', value: 18 }] },
      modeToggle: { value: 'system' },
      translation: { value: 1, targetLang: 'zh', stream: false, list: [] },
      notificationType: NotificationType.SYSTEM,
      rtcCallBellUrl: '/sound/bell.mp3',
      isWindow10Shadow: false,
      audioDevice: { defaultMicrophone: 'default', autoDetectDevice: true },
    })
  })

  it('a stored record without newer fields reads them as defaults and keeps the stored ones', () => {
    const { audioDevice: _dropped, ...older } = defaultSettingPage()
    const { msgListScrollBottomAnimate: _also, ...olderAnimation } = older.animation
    localStorage.setItem('setting:settingPage', JSON.stringify({ ...older, fontSize: { value: 18, list: [] }, animation: { ...olderAnimation, pageTransition: false } }))

    const { settingPage } = useSettingStore()

    expect(settingPage.audioDevice).toEqual(defaultSettingPage().audioDevice)
    expect(settingPage.animation).toMatchObject({ pageTransition: false, msgListScrollBottomAnimate: false })
    expect(settingPage.fontSize).toEqual({ value: 18, list: [] })
  })

  it('a first desktop start notifies by the system; after reset by the tray, and the host restarts', async () => {
    vi.useFakeTimers()
    const invoke = enterHost({ 'os|platform': 'linux', 'os|os_type': 'linux', 'autostart|is_enabled': true, 'path|resolve_directory': '/home/u/.local/share/lumivale', 'exist_file': false })
    const setting = useSettingStore()
    await setting.detectPlatform()
    expect(setting.settingPage.notificationType).toBe(NotificationType.SYSTEM)
    setting.isOpenContactSearch = false
    setting.ignoreVersion.push('9.9.9')

    await setting.reset()
    await vi.advanceTimersByTimeAsync(300)

    expect(setting.settingPage.notificationType).toBe(NotificationType.TRAY)
    expect([setting.isOpenContactSearch, setting.appUploader.ignoreVersion]).toEqual([true, []])
    expect(setting.appDataDownloadDirUrl).toBe('/home/u/.local/share/lumivale/downloads')
    const commands = invoke.mock.calls.map(([command]) => command)
    expect(commands).toEqual(expect.arrayContaining(['autostart|disable', 'mkdir_file']))
    expect(commands.at(-1)).toBe('process|restart')
    expect(commands.indexOf('autostart|disable')).toBeLessThan(commands.indexOf('process|restart'))
  })
})

describe('width class', () => {
  it('700 px is wide at start and narrow after the first resize', () => {
    vi.stubGlobal('innerWidth', 700)
    const setting = useSettingStore()
    setting.trackWidthClass()
    expect(setting.isMobileSize).toBe(false)
    window.dispatchEvent(new Event('resize'))
    expect(setting.isMobileSize).toBe(true)
  })
})

describe('auto-start', () => {
  it('reads the host state, then mirrors changes debounced', async () => {
    vi.useFakeTimers()
    const invoke = enterHost({ 'autostart|is_enabled': true })
    const setting = useSettingStore()
    await setting.bindAutoStart()
    expect(setting.settingPage.isAutoStart).toBe(true)
    setting.settingPage.isAutoStart = false
    await nextTick()
    setting.settingPage.isAutoStart = true
    await nextTick()
    setting.settingPage.isAutoStart = false
    await nextTick()
    await vi.advanceTimersByTimeAsync(100)
    expect(invoke.mock.calls.map(([command]) => command).filter(c => c !== 'autostart|is_enabled')).toEqual(['autostart|disable'])
  })
})

describe('windows version', () => {
  it.each([
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 15, '11'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', 10, '10'],
    ['Mozilla/5.0 (Windows NT 10.0; Win64; x64)', undefined, '10'],
    ['Mozilla/5.0 (Windows NT 6.1; WOW64)', undefined, '7'],
    ['Mozilla/5.0 (X11; Linux x86_64)', undefined, undefined],
  ])('%s, platform %s → %s', (agent, major, version) => {
    expect(windowsVersion(agent, major)).toBe(version)
  })
})
