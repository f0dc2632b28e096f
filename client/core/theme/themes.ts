export const COLOR_KINDS = ['primary', 'success', 'warning', 'danger', 'error', 'info'] as const

export type ColorKind = (typeof COLOR_KINDS)[number]

export interface ThemeColor {
  base: string
  light?: string
  dark?: string
}

/** A colour theme; `key` names a built-in theme and is empty for a custom one. */
export interface ThemeConfig {
  name: string
  key: string
  colors: Record<ColorKind, ThemeColor>
  /** CSS background of the theme's card. */
  preview: string
}

export type ThemeGroup = 'preset' | 'story'

export interface BuiltInTheme extends ThemeConfig {
  group: ThemeGroup
}

type ColorPairs = Record<ColorKind, readonly [base: string, dark: string]>

function builtIn(group: ThemeGroup, key: string, name: string, pairs: ColorPairs, stops: readonly string[]): BuiltInTheme {
  const colors = Object.fromEntries(
    COLOR_KINDS.map(kind => [kind, { base: pairs[kind][0], light: pairs[kind][0], dark: pairs[kind][1] }]),
  ) as Record<ColorKind, ThemeColor>
  const positions = stops.length === 2 ? ['0%', '100%'] : ['0%', '50%', '100%']
  const preview = `linear-gradient(135deg, ${stops.map((color, i) => `${color} ${positions[i]}`).join(', ')})`
  return { group, key, name, colors, preview }
}

const THEMES: readonly BuiltInTheme[] = [
  builtIn('preset', 'classic-blue', '岚讯紫', {
    primary: ['#5d33f6', '#5324ff'],
    success: ['#67c23a', '#56c220'],
    warning: ['#ffbf11', '#ffbf11'],
    danger: ['#ff4545', '#fd4848'],
    error: ['#ff2323', '#ff2424'],
    info: ['#10cf80', '#11e08a'],
  }, ['#5d33f6', '#4f46e5']),
  builtIn('preset', 'ink-elegance', '墨韵雅致', {
    primary: ['#2563eb', '#3b82f6'],
    success: ['#059669', '#10b981'],
    warning: ['#ea580c', '#fb923c'],
    danger: ['#dc2626', '#ef4444'],
    error: ['#b91c1c', '#dc2626'],
    info: ['#0369a1', '#0ea5e9'],
  }, ['#2563eb', '#1d4ed8']),
  builtIn('preset', 'shadcn-minimal', '极简黑白', {
    primary: ['#0a0a0a', '#010101'],
    success: ['#16a34a', '#22c55e'],
    warning: ['#ca8a04', '#eab308'],
    danger: ['#dc2626', '#ef4444'],
    error: ['#b91c1c', '#dc2626'],
    info: ['#65a30d', '#84cc16'],
  }, ['#0a0a0a', '#404040', '#fafafa']),
  builtIn('preset', 'rose-dawn', '玫瑰晨曦', {
    primary: ['#e11d48', '#f43f5e'],
    success: ['#059669', '#10b981'],
    warning: ['#f59e0b', '#fbbf24'],
    danger: ['#dc2626', '#ef4444'],
    error: ['#be123c', '#e11d48'],
    info: ['#be185d', '#ec4899'],
  }, ['#e11d48', '#be123c', '#f43f5e']),
  builtIn('preset', 'amber-warmth', '琥珀暖阳', {
    primary: ['#f59e0b', '#fbbf24'],
    success: ['#65a30d', '#84cc16'],
    warning: ['#ea580c', '#f97316'],
    danger: ['#dc2626', '#ef4444'],
    error: ['#c2410c', '#ea580c'],
    info: ['#ca8a04', '#eab308'],
  }, ['#f59e0b', '#d97706', '#fbbf24']),
  builtIn('story', 'emerald-bamboo', '翠竹清韵', {
    primary: ['#10b981', '#34d399'],
    success: ['#059669', '#10b981'],
    warning: ['#f59e0b', '#fbbf24'],
    danger: ['#ef4444', '#f87171'],
    error: ['#dc2626', '#ef4444'],
    info: ['#0d9488', '#14b8a6'],
  }, ['#10b981', '#059669', '#14b8a6']),
  builtIn('story', 'wisteria-purple', '紫藤花语', {
    primary: ['#8b5cf6', '#a78bfa'],
    success: ['#10b981', '#34d399'],
    warning: ['#f59e0b', '#fbbf24'],
    danger: ['#ef4444', '#f87171'],
    error: ['#dc2626', '#ef4444'],
    info: ['#a855f7', '#c084fc'],
  }, ['#8b5cf6', '#7c3aed', '#a78bfa']),
  builtIn('story', 'spring-verdant', '春草新绿', {
    primary: ['#84cc16', '#a3e635'],
    success: ['#65a30d', '#84cc16'],
    warning: ['#eab308', '#facc15'],
    danger: ['#ef4444', '#f87171'],
    error: ['#dc2626', '#ef4444'],
    info: ['#16a34a', '#22c55e'],
  }, ['#84cc16', '#65a30d', '#a3e635']),
  builtIn('story', 'sunset-orange', '夕阳橘辉', {
    primary: ['#f97316', '#fb923c'],
    success: ['#10b981', '#34d399'],
    warning: ['#ea580c', '#f97316'],
    danger: ['#ef4444', '#f87171'],
    error: ['#dc2626', '#ef4444'],
    info: ['#f59e0b', '#fbbf24'],
  }, ['#f97316', '#ea580c', '#fb923c']),
  builtIn('story', 'ancient-slate', '青石古韵', {
    primary: ['#64748b', '#94a3b8'],
    success: ['#10b981', '#34d399'],
    warning: ['#f59e0b', '#fbbf24'],
    danger: ['#ef4444', '#f87171'],
    error: ['#dc2626', '#ef4444'],
    info: ['#475569', '#64748b'],
  }, ['#64748b', '#475569', '#94a3b8']),
]

/** Fresh copies of the built-in themes, in display order, so callers may edit them freely. */
export function builtInThemes(group?: ThemeGroup): BuiltInTheme[] {
  return THEMES.filter(theme => !group || theme.group === group).map(theme => structuredClone(theme))
}

/** The default theme as a plain theme record: the first preset. */
export function defaultTheme(): ThemeConfig {
  const { group: _group, ...theme } = structuredClone(THEMES[0]!)
  return theme
}
