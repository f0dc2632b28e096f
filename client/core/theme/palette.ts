import type { ThemeConfig } from './themes.ts'
import { adjustLightness, mixColor, rgbTriple } from './color.ts'
import { COLOR_KINDS } from './themes.ts'

/** Variant suffix and how far it moves towards white (light mode) or black (dark mode). */
const VARIANTS = [
  ['light-3', 0.3],
  ['light-5', 0.5],
  ['light-7', 0.7],
  ['light-8', 0.8],
  ['light-9', 0.9],
] as const

const PRIMARY_DARK_2_SHIFT = 0.2

/** The widget kit's colour variables for a theme in the given mode, by variable name. */
export function themePalette(theme: ThemeConfig, dark: boolean): Record<string, string> {
  const palette: Record<string, string> = {}
  for (const kind of COLOR_KINDS) {
    const entry = theme.colors[kind]
    const color = (dark ? entry.dark : entry.light) || entry.base
    const name = `--el-color-${kind}`
    palette[name] = color
    palette[`${name}-rgb`] = rgbTriple(color)
    for (const [suffix, fraction] of VARIANTS)
      palette[`${name}-${suffix}`] = mixColor(color, dark ? 'black' : 'white', fraction)
    if (kind === 'primary')
      palette[`${name}-dark-2`] = adjustLightness(color, dark ? PRIMARY_DARK_2_SHIFT : -PRIMARY_DARK_2_SHIFT)
  }
  return palette
}

export function writePalette(palette: Record<string, string>, root: HTMLElement = document.documentElement): void {
  for (const [name, value] of Object.entries(palette))
    root.style.setProperty(name, value)
}

/** The widget kit's colour variables of a theme in each mode, by variable name. */
export interface ModePalettes {
  light: Record<string, string>
  dark: Record<string, string>
}

/** A theme's palettes in both modes. */
export function modePalettes(theme: ThemeConfig): ModePalettes {
  return { light: themePalette(theme, false), dark: themePalette(theme, true) }
}
