import { describe, expect, it } from 'vitest'
import { reactive } from 'vue'
import { builtInThemes, defaultTheme } from '../theme/themes'
import { readThemeFile, themeFileText } from './theme-file'

const working = defaultTheme()
const file = (themeConfig: unknown, extra: Record<string, unknown> = {}) => JSON.stringify({ themeConfig, ...extra })

describe('theme import', () => {
  it('takes back what export wrote', () => {
    const rose = builtInThemes('preset')[3]!
    const { group: _group, ...theme } = rose
    expect(readThemeFile(themeFileText(theme), working)).toEqual({ ok: true, theme })
  })

  it('lays a partial theme over the working copy, which a dialog holds as a reactive record', () => {
    const result = readThemeFile(file({ key: '', name: '我的主题', colors: { primary: { base: '#123456', light: '#123456' } } }, { selectedTheme: '' }), reactive(structuredClone(working)))
    expect(result.ok).toBe(true)
    const theme = result.ok ? result.theme : undefined
    expect(theme?.colors.primary).toEqual({ base: '#123456', light: '#123456', dark: working.colors.primary.dark })
    expect(theme?.colors.success).toEqual(working.colors.success)
    expect([theme?.key, theme?.name]).toEqual(['', '我的主题'])
  })

  it.each([
    ['not JSON', '{"themeConfig": ', 'unreadable'],
    ['a list', '[]', 'no-config'],
    ['no theme record', '{"selectedTheme": "rose-dawn"}', 'no-config'],
    ['a theme record that is text', file('rose-dawn'), 'no-config'],
    ['an unknown file field', file({}, { script: 'x' }), 'unreadable'],
    ['an unknown theme field', file({ style: 'body{display:none}' }), 'unreadable'],
    ['an unknown colour kind', file({ colors: { link: { base: '#fff' } } }), 'unreadable'],
    ['an unknown colour field', file({ colors: { primary: { hover: '#fff' } } }), 'unreadable'],
    ['a colour name', file({ colors: { primary: { base: 'red' } } }), 'unreadable'],
    ['a colour with more declarations', file({ colors: { primary: { base: '#fff;}body{display:none' } } }), 'unreadable'],
    ['a colour expression', file({ colors: { danger: { dark: 'expression(alert(1))' } } }), 'unreadable'],
    ['a colour through a variable', file({ colors: { info: { base: 'var(--x)' } } }), 'unreadable'],
    ['a number as colour', file({ colors: { primary: { base: 0x123456 } } }), 'unreadable'],
    ['a preview with an image address', file({ preview: 'url(https://evil.example/x.png)' }), 'unreadable'],
    ['a preview with a second declaration', file({ preview: '#fff; background-image: url(x)' }), 'unreadable'],
    ['a gradient with an image layer', file({ preview: 'linear-gradient(135deg, #fff 0%, #000 100%), url(x)' }), 'unreadable'],
    ['a preview closing the style', file({ preview: '</style><script>alert(1)</script>' }), 'unreadable'],
    ['markup in the name', file({ name: '<img src=x onerror=alert(1)>' }), 'unreadable'],
    ['an unknown theme key', file({ key: 'my-theme' }), 'unreadable'],
    ['an unknown selected theme', file({}, { selectedTheme: '__proto__' }), 'unreadable'],
    ['a prototype field', '{"themeConfig": {"__proto__": {"name": "x"}}}', 'unreadable'],
  ])('refuses %s', (_case, text, reason) => {
    expect(readThemeFile(text, working)).toEqual({ ok: false, reason })
  })

  it.each([
    ['#abc'],
    ['#5d33f6'],
    ['#5D33F6CC'],
  ])('accepts the colour %s', (color) => {
    expect(readThemeFile(file({ colors: { warning: { base: color } } }), working).ok).toBe(true)
  })

  it('accepts the gradients the built-in themes use', () => {
    for (const theme of builtInThemes())
      expect(readThemeFile(file({ preview: theme.preview }), working).ok, theme.preview).toBe(true)
  })
})
