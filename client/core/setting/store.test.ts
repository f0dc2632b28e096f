import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { BaseUrlRef } from '../constants/endpoints'
import { useSettingStore } from './store'
import { defaultSystemConstant } from './system-constant'

function enterHost(answers: Record<string, unknown> | Error) {
  window.__LUMIVALE_HOST__ = {
    label: 'login',
    invoke: vi.fn(async (command: string) => {
      if (answers instanceof Error)
        throw answers
      return answers[command]
    }),
    listen: vi.fn(),
    emit: vi.fn(),
    emitTo: vi.fn(),
  }
}

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
})

afterEach(() => {
  delete window.__LUMIVALE_HOST__
})

describe('platform detection', () => {
  it('stays "web" in a browser and stores that for the next start', async () => {
    const setting = useSettingStore()
    await setting.detectPlatform()
    expect(setting).toMatchObject({ appPlatform: 'web', osType: 'web', isWeb: true, isDesktop: false, isMobile: false })
    expect(localStorage.getItem('osType')).toBe('web')
  })

  it.each([
    ['linux', 'linux', { isWeb: false, isDesktop: true, isMobile: false }],
    ['windows', 'windows', { isWeb: false, isDesktop: true, isMobile: false }],
    ['macos', 'macos', { isWeb: false, isDesktop: true, isMobile: false }],
    ['android', 'android', { isWeb: false, isDesktop: false, isMobile: true }],
    ['ios', 'ios', { isWeb: false, isDesktop: false, isMobile: true }],
  ])('takes the host\'s answers: platform %s, type %s', async (platform, osType, flags) => {
    enterHost({ 'os|platform': platform, 'os|os_type': osType })
    const setting = useSettingStore()
    await setting.detectPlatform()
    expect(setting).toMatchObject({ appPlatform: platform, osType, ...flags })
    expect(localStorage.getItem('osType')).toBe(osType)
  })

  it('stays "web" when the host fails to answer', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    enterHost(new Error('os|platform: failed'))
    const setting = useSettingStore()
    await setting.detectPlatform()
    expect(setting).toMatchObject({ appPlatform: 'web', osType: 'web', isWeb: true })
  })
})

describe('system constants', () => {
  const serviceConstants = {
    ossInfo: { ...defaultSystemConstant().ossInfo, image: { ...defaultSystemConstant().ossInfo.image, fileSize: 1024 } },
    msgInfo: { 1: { maxLength: 100 } },
  }

  function serviceAnswers(respond: () => Promise<Response>) {
    const fetchMock = vi.fn(respond)
    vi.stubGlobal('fetch', fetchMock)
    return fetchMock
  }

  it('start from the defaults', () => {
    const { systemConstant } = useSettingStore()
    expect(systemConstant.ossInfo.image.fileSize).toBe(3145728)
    expect(systemConstant.ossInfo.file.fileSize).toBe(52428800)
    expect(systemConstant.msgInfo[8]?.maxLength).toBe(10240)
  })

  it('are replaced whole by the service\'s, asked for without a token', async () => {
    const fetchMock = serviceAnswers(async () => Response.json({ code: 20000, message: '', data: serviceConstants }))
    const setting = useSettingStore()
    await setting.loadSystemConstant()

    expect(setting.systemConstant).toEqual(serviceConstants)
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit]
    expect(url).toBe(`${BaseUrlRef}res/system/constant`)
    expect(init.headers).not.toHaveProperty('Authorization')
  })

  it.each([
    ['a failure code', async () => Response.json({ code: 40005, message: 'busy', data: null })],
    ['an error status', async () => new Response('', { status: 502 })],
    ['a network failure', async () => Promise.reject(new TypeError('Failed to fetch'))],
  ])('keep the defaults and log "获取OSS配置失败" on %s', async (_case, respond) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    serviceAnswers(respond)
    const setting = useSettingStore()
    await setting.loadSystemConstant()

    expect(setting.systemConstant).toEqual(defaultSystemConstant())
    expect(error).toHaveBeenCalledWith('获取OSS配置失败', expect.anything())
  })
})

describe('per-user data and derived values', () => {
  const tools = [{ value: 1, label: '有道翻译' }, { value: 2, label: '谷歌翻译' }]

  it.each([
    ['the service\'s list on success', async () => Response.json({ code: 20000, message: '', data: tools }), tools, false],
    ['the old list on a failure code', async () => Response.json({ code: 40005, message: 'busy', data: null }), [], false],
    ['the old list, logged, when the service cannot be reached', async () => Promise.reject(new TypeError('Failed to fetch')), [], true],
  ])('the translation providers are %s', async (_case, respond, list, logged) => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    localStorage.setItem('user:token', 'tok-1')
    localStorage.setItem('user:isLogin', 'true')
    const fetchMock = vi.fn(respond)
    vi.stubGlobal('fetch', fetchMock)
    const setting = useSettingStore()
    await setting.loadSettingPreData()

    expect(setting.settingPage.translation.list).toEqual(list)
    const [url, init] = fetchMock.mock.calls[0] as unknown as [string, RequestInit]
    expect(url).toBe(`${BaseUrlRef}res/utils/translation/list`)
    expect(init.headers).toMatchObject({ Authorization: 'tok-1' })
    expect(error.mock.calls.some(([text]) => text === '获取翻译工具列表错误:')).toBe(logged)
  })

  it.each([
    ['dark', false, 'mac dark'],
    ['light', true, 'mac'],
    ['system', true, 'mac dark'],
    ['system', false, 'mac'],
  ])('context menus in mode %s (system dark: %s) are "%s"', (mode, systemDark, theme) => {
    vi.stubGlobal('matchMedia', (query: string) => ({ matches: systemDark && query.includes('dark'), addEventListener: vi.fn(), removeEventListener: vi.fn() }))
    const setting = useSettingStore()
    setting.settingPage.modeToggle.value = mode
    expect(setting.contextMenuTheme).toBe(theme)
  })

  it('the font list is the built-in fonts followed by the locally installed families', async () => {
    vi.stubGlobal('queryLocalFonts', async () => [{ family: 'Noto Sans' }, { family: 'Noto Sans' }, { family: '0xProtoNerdFont' }, { family: 'DejaVu Serif' }])
    const setting = useSettingStore()
    await setting.loadSystemFonts()
    const names = setting.settingPage.fontFamily.list.map(font => font.name)
    expect(names.slice(0, 6)).toEqual(['系统字体', '阿里妈妈方圆体', '阿里巴巴健康体（盲文）', '钉钉进步体', '0xProtoNerdFont', 'HarmonyOS_Sans_SC'])
    expect(names.slice(6)).toEqual(['Noto Sans', 'DejaVu Serif'])
  })
})
