import type { ThemeConfig } from './themes'
import { describe, expect, it } from 'vitest'
import { themePalette, writePalette } from './palette'
import { builtInThemes, COLOR_KINDS, defaultTheme } from './themes'

describe('theme palette', () => {
  it('writes classic-blue in light mode with variants towards white', () => {
    const palette = themePalette(defaultTheme(), false)
    expect(palette).toMatchObject({
      '--el-color-primary': '#5d33f6',
      '--el-color-primary-rgb': '93, 51, 246',
      '--el-color-primary-light-3': '#8e70f9',
      '--el-color-primary-light-9': '#efebfe',
      '--el-color-primary-dark-2': '#2f08bb',
      '--el-color-info': '#10cf80',
    })
  })

  it('writes classic-blue in dark mode with variants towards black and a lighter dark-2', () => {
    const palette = themePalette(defaultTheme(), true)
    expect(palette).toMatchObject({
      '--el-color-primary': '#5324ff',
      '--el-color-primary-rgb': '83, 36, 255',
      '--el-color-primary-light-9': '#08041a',
      '--el-color-primary-dark-2': '#a38aff',
      '--el-color-danger': '#fd4848',
    })
  })

  it('has the colour, triple and five variants for every kind, and dark-2 only for primary', () => {
    const names = Object.keys(themePalette(defaultTheme(), false))
    expect(names).toHaveLength(COLOR_KINDS.length * 7 + 1)
    expect(names.filter(name => name.endsWith('dark-2'))).toEqual(['--el-color-primary-dark-2'])
  })

  it('applies an unreadable colour unchanged, with the triple "0, 0, 0"', () => {
    const custom: ThemeConfig = { ...defaultTheme(), key: '', colors: { ...defaultTheme().colors, primary: { base: '#abc' } } }
    for (const dark of [false, true]) {
      const palette = themePalette(custom, dark)
      const primary = Object.entries(palette).filter(([name]) => name.startsWith('--el-color-primary'))
      expect(Object.fromEntries(primary)).toEqual({
        '--el-color-primary': '#abc',
        '--el-color-primary-rgb': '0, 0, 0',
        '--el-color-primary-light-3': '#abc',
        '--el-color-primary-light-5': '#abc',
        '--el-color-primary-light-7': '#abc',
        '--el-color-primary-light-8': '#abc',
        '--el-color-primary-light-9': '#abc',
        '--el-color-primary-dark-2': '#abc',
      })
    }
  })

  it('falls back to the base colour when a mode has no colour of its own', () => {
    const custom: ThemeConfig = { ...defaultTheme(), colors: { ...defaultTheme().colors, success: { base: '#123456' } } }
    expect(themePalette(custom, true)['--el-color-success']).toBe('#123456')
    expect(themePalette(custom, false)['--el-color-success']).toBe('#123456')
  })

  it('writes the variables on the root element', () => {
    writePalette(themePalette(defaultTheme(), false))
    expect(document.documentElement.style.getPropertyValue('--el-color-primary-light-9')).toBe('#efebfe')
  })
})

describe('built-in themes', () => {
  it('lists five presets then five stories, the first preset being the default', () => {
    expect(builtInThemes('preset').map(theme => theme.key)).toEqual(['classic-blue', 'ink-elegance', 'shadcn-minimal', 'rose-dawn', 'amber-warmth'])
    expect(builtInThemes('story').map(theme => theme.key)).toEqual(['emerald-bamboo', 'wisteria-purple', 'spring-verdant', 'sunset-orange', 'ancient-slate'])
    expect(defaultTheme()).toMatchObject({ key: 'classic-blue', name: '岚讯紫' })
  })

  it('spreads two preview stops over 0 % and 100 %, three over 0 %, 50 % and 100 %', () => {
    const [classic, , minimal] = builtInThemes()
    expect(classic!.preview).toBe('linear-gradient(135deg, #5d33f6 0%, #4f46e5 100%)')
    expect(minimal!.preview).toBe('linear-gradient(135deg, #0a0a0a 0%, #404040 50%, #fafafa 100%)')
  })

  it('hands out copies that callers may change', () => {
    builtInThemes()[0]!.colors.primary.base = '#000000'
    defaultTheme().colors.primary.base = '#000000'
    expect(defaultTheme().colors.primary.base).toBe('#5d33f6')
  })
})
