export type ShortcutCategory = 'app' | 'local'

export type ShortcutEventType
  = | 'toggle-theme'
    | 'close-window'
    | 'minimize-window'
    | 'send-message'
    | 'line-break'
    | 'switch-chat'

export interface ShortcutEntry {
  /** Modifiers and key joined by "+", e.g. "Alt+K". */
  key: string
  /** Used on macOS instead of `key`. */
  macKey?: string
  description: string
  category: ShortcutCategory
  enabled: boolean
  eventType: ShortcutEventType
  disabledEdit?: boolean
}

export function defaultShortcuts(): ShortcutEntry[] {
  return [
    { key: 'Alt+K', macKey: 'Cmd+K', description: '切换主题', category: 'app', enabled: true, eventType: 'toggle-theme' },
    { key: 'Ctrl+W', macKey: 'Cmd+W', description: '关闭窗口', category: 'app', enabled: true, eventType: 'close-window' },
    { key: 'Escape', description: '最小化窗口', category: 'app', enabled: true, eventType: 'minimize-window' },
    { key: 'Enter', description: '发送消息', category: 'local', enabled: true, eventType: 'send-message' },
    { key: 'Shift+Enter', description: '换行输入', category: 'local', enabled: true, eventType: 'line-break' },
    {
      key: 'ArrowUp/ArrowDown',
      description: '切换会话',
      category: 'local',
      enabled: true,
      eventType: 'switch-chat',
      disabledEdit: true,
    },
  ]
}

/** The browser engine's own shortcuts (print, find, zoom, new window, reload…) that make no sense here. */
export const BLOCKED_COMBINATIONS: ReadonlySet<string> = new Set([
  'ctrl+p',
  'ctrl+f',
  'f3',
  'ctrl+shift+f',
  'ctrl+shift+i',
  'ctrl+=',
  'ctrl+-',
  'ctrl+0',
  'ctrl+n',
  'ctrl+t',
  'ctrl+d',
  'ctrl+h',
  'ctrl+l',
  'ctrl+s',
  'ctrl+r',
  'cmd+p',
  'cmd+f',
  'cmd+shift+f',
  'cmd+shift+i',
  'cmd+=',
  'cmd+-',
  'cmd+0',
  'cmd+n',
  'cmd+t',
  'cmd+d',
  'cmd+h',
  'cmd+l',
  'cmd+s',
  'cmd+r',
])
