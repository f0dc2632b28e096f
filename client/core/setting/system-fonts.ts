import type { Ref } from 'vue'
import type { FontOption } from '../theme/fonts'
import type { SettingPage } from './setting-page'
import { builtInFonts } from '../theme/fonts'

interface LocalFontData { family: string }
type QueryLocalFonts = () => Promise<LocalFontData[]>

/** The built-in fonts, then one entry per locally installed family where the environment lists them. */
export async function systemFontList(query = (globalThis as { queryLocalFonts?: QueryLocalFonts }).queryLocalFonts): Promise<FontOption[]> {
  const list = builtInFonts()
  if (typeof query !== 'function')
    return list
  try {
    const known = new Set(list.map(font => font.value))
    for (const { family } of await query.call(globalThis)) {
      if (family && !known.has(family)) {
        known.add(family)
        list.push({ name: family, value: family })
      }
    }
  }
  catch (error) {
    // Browsers list local fonts only after a user gesture and with the user's permission.
    console.error('local font list unavailable:', error)
  }
  return list
}

export async function loadSystemFonts(settingPage: Ref<SettingPage>): Promise<void> {
  settingPage.value.fontFamily.list = await systemFontList()
}
