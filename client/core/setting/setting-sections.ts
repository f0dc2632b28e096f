/** Page types of the settings frame; each is the last path segment of its route. */
export type SettingPageType = 'notification' | 'appearance' | 'audio-device' | 'shortcut' | 'function' | 'storage' | 'system' | 'tools'

export interface SettingSection {
  label: string
  tip: string
  value: SettingPageType
  /** Hidden on narrow windows: recording key combinations needs a keyboard. */
  wideOnly?: boolean
}

/** The section menu, in its order. */
export const settingSections: readonly SettingSection[] = [
  { label: '通知', tip: '系统通知、自定义铃声', value: 'notification' },
  { label: '主题与字体', tip: '自定义主题和字体', value: 'appearance' },
  { label: '音频设置', tip: '麦克风设备选择与管理', value: 'audio-device' },
  { label: '快捷键', tip: '快捷键自定义', value: 'shortcut', wideOnly: true },
  { label: '新特性', tip: '自定义动画、窗口阴影', value: 'function' },
  { label: '数据与存储', tip: '数据与存储情况、文件情况、缓存清理', value: 'storage' },
  { label: '系统与更新', tip: '开机自启、系统应用更新', value: 'system' },
]

export const DEFAULT_SETTING_PAGE: SettingPageType = 'notification'

/** Pages reachable by their route only, with the heading their page area shows. */
const routeOnlyPages: Readonly<Partial<Record<SettingPageType, string>>> = { tools: '翻译工具' }

const pageTypes: ReadonlySet<string> = new Set([...settingSections.map(section => section.value), ...Object.keys(routeOnlyPages)])

export function isSettingPageType(value: string | undefined): value is SettingPageType {
  return value !== undefined && pageTypes.has(value)
}

export function visibleSections(narrow: boolean): SettingSection[] {
  return settingSections.filter(section => !(narrow && section.wideOnly))
}

function segments(path: string): string[] {
  return path.split('/').filter(Boolean)
}

/** The page type the path names, if any. */
export function pageTypeOf(path: string): SettingPageType | undefined {
  const last = segments(path).at(-1)
  return isSettingPageType(last) ? last : undefined
}

/** The page the frame shows: the path's page type, unless that page is hidden on this window. */
export function shownPage(path: string, narrow: boolean): SettingPageType | undefined {
  const type = pageTypeOf(path)
  if (!type)
    return undefined
  return settingSections.find(section => section.value === type)?.wideOnly && narrow ? undefined : type
}

/** The menu entry to mark: the shown page when the menu lists it. */
export function selectedSection(path: string, narrow: boolean): SettingPageType | undefined {
  const type = shownPage(path, narrow)
  return visibleSections(narrow).some(section => section.value === type) ? type : undefined
}

/** Heading of the page area. */
export function pageLabel(type: SettingPageType | undefined): string {
  if (!type)
    return ''
  return settingSections.find(section => section.value === type)?.label ?? routeOnlyPages[type] ?? ''
}

/** Choosing a section replaces a page type at the end of the path, or appends one. */
export function pathWithSection(path: string, type: SettingPageType): string {
  const parts = segments(path)
  if (isSettingPageType(parts.at(-1)))
    parts.pop()
  return `/${[...parts, type].join('/')}`
}

/** The frame's own path, without a page type. */
export function pathWithoutSection(path: string): string {
  const parts = segments(path)
  if (isSettingPageType(parts.at(-1)))
    parts.pop()
  return `/${parts.join('/')}`
}

/**
 * Where a wide window goes when the path names no page: the first section. A path that names a
 * page — even one the menu does not list, such as the translation tools — stays.
 */
export function wideRedirect(path: string): string | undefined {
  return pageTypeOf(path) ? undefined : pathWithSection(path, DEFAULT_SETTING_PAGE)
}

/** Control size of the pages: below 16 px "small", up to 20 px "default", above "large". */
export function controlSizeOf(fontSize: number): 'small' | 'default' | 'large' {
  if (fontSize < 16)
    return 'small'
  return fontSize <= 20 ? 'default' : 'large'
}
