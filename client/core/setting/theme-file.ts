import type { ColorKind, ThemeColor, ThemeConfig } from '../theme/themes'
import { builtInThemes, COLOR_KINDS } from '../theme/themes'

/** Name of the exported file. */
export const THEME_FILE_NAME = 'vorn-theme-config.json'

export interface ThemeFile {
  selectedTheme: string
  themeConfig: ThemeConfig
}

/** The file a theme is exported as, indented by two spaces. */
export function themeFileText(theme: ThemeConfig): string {
  const file: ThemeFile = { selectedTheme: theme.key, themeConfig: theme }
  return JSON.stringify(file, null, 2)
}

export type ThemeImport
  = | { ok: true, theme: ThemeConfig }
  /** `unreadable`: not JSON or not a theme; `no-config`: JSON without a theme record. */
    | { ok: false, reason: 'unreadable' | 'no-config' }

const COLOR = '#(?:[0-9a-f]{3,4}|[0-9a-f]{6}|[0-9a-f]{8})'
const COLOR_VALUE = new RegExp(`^${COLOR}$`, 'i')
const STOP = `${COLOR}(?:\\s+\\d{1,3}(?:\\.\\d+)?%)?`
// The shape of every built-in preview; nothing else reaches a style attribute.
const GRADIENT = new RegExp(`^linear-gradient\\(\\s*\\d{1,3}deg(?:\\s*,\\s*${STOP}){2,6}\\s*\\)$`, 'i')
const MAX_NAME_LENGTH = 40
// Names are shown as text; markup characters and control characters have no place in them.
function isPlainText(value: string): boolean {
  return [...value].every(character => character >= ' ' && character !== '\u007F' && character !== '<' && character !== '>')
}

const FILE_FIELDS: ReadonlySet<string> = new Set(['selectedTheme', 'themeConfig'])
const THEME_FIELDS: ReadonlySet<string> = new Set(['name', 'key', 'colors', 'preview'])
const COLOR_FIELDS: ReadonlySet<string> = new Set(['base', 'light', 'dark'])
const KINDS: ReadonlySet<string> = new Set(COLOR_KINDS)

function isRecord(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

const onlyFields = (record: Record<string, unknown>, allowed: ReadonlySet<string>) => Object.keys(record).every(field => allowed.has(field))

function isThemeKey(value: unknown): value is string {
  return value === '' || (typeof value === 'string' && builtInThemes().some(theme => theme.key === value))
}

const isColor = (value: unknown): value is string => typeof value === 'string' && COLOR_VALUE.test(value)

function isThemeColor(value: unknown): value is Partial<ThemeColor> {
  return isRecord(value) && onlyFields(value, COLOR_FIELDS) && Object.values(value).every(isColor)
}

function isPreview(value: unknown): value is string {
  return typeof value === 'string' && (COLOR_VALUE.test(value) || GRADIENT.test(value.trim()))
}

function isName(value: unknown): value is string {
  return typeof value === 'string' && value.length <= MAX_NAME_LENGTH && isPlainText(value)
}

/** Only the fields a theme has, each with a value of its kind; anything else is refused whole. */
function isThemePatch(value: Record<string, unknown>): boolean {
  if (!onlyFields(value, THEME_FIELDS))
    return false
  if ('name' in value && !isName(value.name))
    return false
  if ('key' in value && !isThemeKey(value.key))
    return false
  if ('preview' in value && !isPreview(value.preview))
    return false
  if (!('colors' in value))
    return true
  const colors = value.colors
  return isRecord(colors) && onlyFields(colors, KINDS) && Object.values(colors).every(isThemeColor)
}

/**
 * Reads an imported theme file and lays its theme over the working copy. The file is taken only
 * when it holds nothing but known fields with colour values, so it cannot carry style text.
 */
export function readThemeFile(text: string, working: ThemeConfig): ThemeImport {
  let file: unknown
  try {
    file = JSON.parse(text)
  }
  catch {
    return { ok: false, reason: 'unreadable' }
  }
  if (!isRecord(file) || !isRecord(file.themeConfig))
    return { ok: false, reason: 'no-config' }
  if (!onlyFields(file, FILE_FIELDS) || ('selectedTheme' in file && !isThemeKey(file.selectedTheme)) || !isThemePatch(file.themeConfig))
    return { ok: false, reason: 'unreadable' }

  const patch = file.themeConfig as Partial<ThemeConfig> & { colors?: Partial<Record<ColorKind, Partial<ThemeColor>>> }
  // A plain copy: the working copy may be a reactive record, which structuredClone refuses.
  const theme: ThemeConfig = JSON.parse(JSON.stringify(working))
  if (patch.name !== undefined)
    theme.name = patch.name
  if (patch.key !== undefined)
    theme.key = patch.key
  if (patch.preview !== undefined)
    theme.preview = patch.preview
  for (const kind of COLOR_KINDS) {
    const color = patch.colors?.[kind]
    if (color)
      theme.colors[kind] = { ...theme.colors[kind], ...color }
  }
  return { ok: true, theme }
}
