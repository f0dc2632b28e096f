import type { EffectScope } from 'vue'
import type { AppearancePreferences } from './preferences'
import { ElLoading } from 'element-plus'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick, ref } from 'vue'
import { BaseUrlFont } from '../constants/endpoints'
import { cssFontFamily } from './font-family'
import { initFonts } from './fonts'

const root = document.documentElement
let scope: EffectScope

/** A FontFace stand-in that records what was asked for and loads or fails as told. */
function stubFontFace(fails = false) {
  const created: { family: string, source: string, weight?: string }[] = []
  class FakeFontFace {
    constructor(public family: string, source: string, descriptors: FontFaceDescriptors) {
      created.push({ family, source, weight: descriptors.weight })
    }

    load() {
      return fails ? Promise.reject(new Error('network')) : Promise.resolve(this)
    }
  }
  vi.stubGlobal('FontFace', FakeFontFace)
  const add = vi.fn()
  Object.defineProperty(document, 'fonts', { value: { add }, configurable: true })
  return { created, add }
}

function preferences(family: string, list: AppearancePreferences['fontFamily']['list'] = []) {
  return ref<AppearancePreferences>({
    fontFamily: { value: family, list },
    fontSize: { value: 16 },
    modeToggle: { value: 'system' },
    isCloseAllTransition: false,
    animation: { themeTransition: true, hardwareAcceleration: false },
  })
}

beforeEach(() => {
  vi.useFakeTimers()
  scope = effectScope()
})

afterEach(() => {
  scope.stop()
  vi.useRealTimers()
  root.removeAttribute('style')
})

describe('fonts', () => {
  it('fills an empty font list with the built-in fonts and keeps a filled one', () => {
    const empty = preferences('0xProtoNerdFont')
    const custom = preferences('Inter', [{ name: 'Inter', value: 'Inter' }])
    stubFontFace()
    scope.run(() => {
      initFonts(empty)
      initFonts(custom)
    })
    expect(empty.value.fontFamily.list.map(font => font.name)).toEqual([
      '系统字体',
      '阿里妈妈方圆体',
      '阿里巴巴健康体（盲文）',
      '钉钉进步体',
      '0xProtoNerdFont',
      'HarmonyOS_Sans_SC',
    ])
    expect(custom.value.fontFamily.list).toEqual([{ name: 'Inter', value: 'Inter' }])
  })

  it('keeps --font-size in pixels with the preference', async () => {
    const settingPage = preferences('Inter')
    scope.run(() => initFonts(settingPage))
    expect(root.style.getPropertyValue('--font-size')).toBe('16px')
    settingPage.value.fontSize.value = 18
    await nextTick()
    expect(root.style.getPropertyValue('--font-size')).toBe('18px')
  })

  it('loads the chosen built-in font from its file before using it', async () => {
    const { created, add } = stubFontFace()
    scope.run(() => initFonts(preferences('0xProtoNerdFont')))
    await vi.advanceTimersByTimeAsync(0)
    expect(created).toEqual([{ family: '0xProtoNerdFont', source: `url(${BaseUrlFont}/0xProtoNerdFont.ttf) format("woff2")`, weight: '400' }])
    expect(add).toHaveBeenCalledOnce()
    expect(root.style.getPropertyValue('--font-family')).toBe('"0xProtoNerdFont"')
  })

  it('shows the loading mask while a newly chosen font loads, and for 300 ms after', async () => {
    const { created } = stubFontFace()
    const close = vi.fn()
    const service = vi.spyOn(ElLoading, 'service').mockReturnValue({ close } as never)
    const settingPage = preferences('system-ui, -apple-system, sans-serif')
    scope.run(() => initFonts(settingPage))
    expect(service).not.toHaveBeenCalled()

    settingPage.value.fontFamily.value = 'DingTalk-JinBuTi'
    await nextTick()
    expect(service).toHaveBeenCalledWith(expect.objectContaining({ fullscreen: true, text: '加载中...', background: 'transparent' }))
    await vi.advanceTimersByTimeAsync(0)
    expect(created.at(-1)).toMatchObject({ family: 'DingTalk-JinBuTi', weight: '300' })
    expect(root.style.getPropertyValue('--font-family')).toBe('DingTalk-JinBuTi')
    await vi.advanceTimersByTimeAsync(299)
    expect(close).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(1)
    expect(close).toHaveBeenCalledOnce()
  })

  it('warns with the font name when loading fails and still sets the family', async () => {
    stubFontFace(true)
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    scope.run(() => initFonts(preferences('HarmonyOS_Sans_SC')))
    await vi.advanceTimersByTimeAsync(0)
    expect(warn).toHaveBeenCalledWith('字体加载失败: HarmonyOS_Sans_SC', expect.any(Error))
    expect(root.style.getPropertyValue('--font-family')).toBe('HarmonyOS_Sans_SC')
  })

  it.each([
    ['system-ui, -apple-system, sans-serif', 'system-ui, -apple-system, sans-serif'],
    ['Microsoft YaHei', 'Microsoft YaHei'],
    ['DingTalk-JinBuTi', 'DingTalk-JinBuTi'],
    ['0xProtoNerdFont', '"0xProtoNerdFont"'],
    ['AlibabaHealthFont2.0Pro', '"AlibabaHealthFont2.0Pro"'],
    ['"Quoted Name"', '"Quoted Name"'],
    ['思源黑体', '"思源黑体"'],
  ])('writes the family %j for CSS as %s', (family, css) => {
    expect(cssFontFamily(family)).toBe(css)
  })
})
