import { afterEach, describe, expect, it } from 'vitest'
import { ROOT_VARIABLES_STORAGE_KEY, THEME_PALETTES_STORAGE_KEY } from '../constants/storage-keys'
import { modePalettes } from './palette'
import { rememberPalettes, rememberRootVariable } from './remembered-look'
import { defaultTheme } from './themes'

const stored = (key: string) => JSON.parse(localStorage.getItem(key)!)

afterEach(() => localStorage.clear())

describe('the look kept for the boot document', () => {
  it('keeps both modes\' palettes of the chosen theme', () => {
    const palettes = modePalettes(defaultTheme())
    rememberPalettes(palettes)
    expect(stored(THEME_PALETTES_STORAGE_KEY)).toEqual(palettes)
    expect(palettes.light['--el-color-primary']).not.toBe(palettes.dark['--el-color-primary'])
  })

  it.each([
    ['nothing', null, { '--font-size': '16px' }],
    ['another variable', '{"--font-family":"system-ui"}', { '--font-family': 'system-ui', '--font-size': '16px' }],
    ['an older value', '{"--font-size":"14px"}', { '--font-size': '16px' }],
    ['an unreadable entry', '{"--font', { '--font-size': '16px' }],
  ])('adds a root variable to %s kept before', (_case, before, after) => {
    if (before)
      localStorage.setItem(ROOT_VARIABLES_STORAGE_KEY, before)
    rememberRootVariable('--font-size', '16px')
    expect(stored(ROOT_VARIABLES_STORAGE_KEY)).toEqual(after)
  })
})
