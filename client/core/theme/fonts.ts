import type { Ref } from 'vue'
import type { AppearancePreferences } from './preferences'
import { ElLoading } from 'element-plus'
import { watch } from 'vue'
import { BaseUrlFont } from '../constants/endpoints'
import { defaultLoadingIcon } from '../constants/ui'
import { cssFontFamily } from './font-family'
import { rememberRootVariable } from './remembered-look'
import 'element-plus/es/components/loading/style/css'

/** An entry of the font list; `url` and `baseFontWeight` only for the built-in downloadable fonts. */
export interface FontOption {
  name: string
  value: string
  url?: string
  baseFontWeight?: number
}

const fontUrl = (file: string): string => `${BaseUrlFont}/${file}`

const BUILT_IN_FONTS: readonly FontOption[] = [
  { name: '系统字体', value: 'system-ui, -apple-system, sans-serif' },
  { name: '阿里妈妈方圆体', value: 'AlimamaFangYuanTiVF', url: fontUrl('AlimamaFangYuanTiVF.woff2') },
  { name: '阿里巴巴健康体（盲文）', value: 'AlibabaHealthFont2.0Pro', url: fontUrl('AlibabaHealthFont2.0Pro.ttc') },
  { name: '钉钉进步体', value: 'DingTalk-JinBuTi', url: fontUrl('DingTalk-JinBuTi.woff2'), baseFontWeight: 300 },
  { name: '0xProtoNerdFont', value: '0xProtoNerdFont', url: fontUrl('0xProtoNerdFont.ttf') },
  { name: 'HarmonyOS_Sans_SC', value: 'HarmonyOS_Sans_SC', url: fontUrl('HarmonyOS_Sans_SC.woff2') },
]

export function builtInFonts(): FontOption[] {
  return BUILT_IN_FONTS.map(font => ({ ...font }))
}

const FONT_MASK_DELAY_MS = 300
// Remembered for the boot document, which sets them before any script of the application runs.
function setRootVariable(name: string, value: string): void {
  document.documentElement.style.setProperty(name, value)
  rememberRootVariable(name, value)
}

/** Loads a built-in font's file when it has one, then makes the family the document's font. */
export async function loadFont(family: string): Promise<void> {
  const font = BUILT_IN_FONTS.find(entry => entry.value === family)
  if (font?.url && typeof FontFace !== 'undefined') {
    try {
      const face = new FontFace(font.value, `url(${font.url}) format("woff2")`, {
        weight: String(font.baseFontWeight ?? 400),
      })
      document.fonts.add(await face.load())
    }
    catch (error) {
      // The browser falls back to the next family.
      console.warn(`字体加载失败: ${font.name}`, error)
    }
  }
  setRootVariable('--font-family', cssFontFamily(family))
}

/** Keeps the document's font variables in step with the preferences; call once per document. */
export function initFonts(settingPage: Ref<AppearancePreferences>): void {
  setRootVariable('--font-family', cssFontFamily(settingPage.value.fontFamily.value))
  watch(() => settingPage.value.fontSize.value, size => setRootVariable('--font-size', `${size}px`), { immediate: true })
  if (settingPage.value.fontFamily.list.length === 0)
    settingPage.value.fontFamily.list = builtInFonts()
  void loadFont(settingPage.value.fontFamily.value)

  watch(() => settingPage.value.fontFamily.value, async (family) => {
    const mask = ElLoading.service({
      fullscreen: true,
      text: '加载中...',
      background: 'transparent',
      svg: defaultLoadingIcon,
    })
    await loadFont(family)
    setTimeout(() => mask.close(), FONT_MASK_DELAY_MS)
  })
}
