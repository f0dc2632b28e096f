/** Platform names the host reports. */
export type HostPlatform = 'windows' | 'macos' | 'linux' | 'android' | 'ios'

/** Sizes and positions the host reads back, in physical pixels. */
export interface PhysicalSize { width: number, height: number }
export interface PhysicalPosition { x: number, y: number }

/** Options of `window|create`; sizes and positions in logical pixels, `url` an application route. */
export interface WindowCreateOptions {
  label: string
  url?: string
  title?: string
  width?: number
  height?: number
  minWidth?: number
  minHeight?: number
  x?: number
  y?: number
  resizable?: boolean
  center?: boolean
  visible?: boolean
  focus?: boolean
  alwaysOnTop?: boolean
  skipTaskbar?: boolean
  shadow?: boolean
  decorations?: boolean
  transparent?: boolean
}

/** Every window command targets `label`, or the calling window when it is absent. */
interface Target { label?: string }
interface WindowQuery<R> { args: Target | undefined, result: R }
interface WindowSetter<V> { args: Target & { value: V }, result: null }

/** The host's own commands, callable only from the application's pages. */
export interface NativeCommands {
  /** Ends the program with code 0; never answers. */
  exit_app: { args: undefined, result: never }
  exist_file: { args: { path: string }, result: boolean }
  /** Makes exactly one directory; false when it exists or its parent is missing. */
  mkdir_file: { args: { path: string }, result: boolean }
  /** Deletes one file; false for directories and on any failure. */
  remove_file: { args: { path: string }, result: boolean }
  /** Rejects with "路径不存在", "路径不是目录", "读取目录失败: …", "读取目录项失败: …" or "获取文件元数据失败: …". */
  scan_dir_stats: { args: { path: string }, result: { total_size: number, file_count: number, dir_count: number } }
  /** main, login and msgbox by their recipes, extend at `url`; other labels build nothing. */
  create_window: { args: { label: string, url: string, title: string, shadow?: boolean }, result: null }
  /** Rejects with "找不到窗口: " and the label. */
  animate_window_resize: {
    args: { windowLabel: string, toWidth: number, toHeight: number, duration?: number, steps?: number }
    result: null
  }
}

/** The window shell's facilities: identity, operating system, windows, events, tray, deep links, process. */
export interface ShellCommands {
  'os|platform': { args: undefined, result: HostPlatform }
  'os|os_type': { args: undefined, result: HostPlatform }
  'os|version': { args: undefined, result: string }
  'os|arch': { args: undefined, result: string }
  'os|family': { args: undefined, result: 'unix' | 'windows' }
  'os|locale': { args: undefined, result: string }
  'os|hostname': { args: undefined, result: string }
  'os|exe_extension': { args: undefined, result: string }
  'app|version': { args: undefined, result: string }
  'app|name': { args: undefined, result: string }
  'app|identifier': { args: undefined, result: string }

  /** Announces "window://created" ({ label }) or "window://error" ({ label, error }) to every window. */
  'window|create': { args: { options: WindowCreateOptions }, result: null }
  'window|get_all_windows': { args: undefined, result: string[] }
  'window|show': WindowQuery<null>
  'window|hide': WindowQuery<null>
  'window|set_focus': WindowQuery<null>
  'window|minimize': WindowQuery<null>
  'window|unminimize': WindowQuery<null>
  'window|maximize': WindowQuery<null>
  'window|unmaximize': WindowQuery<null>
  'window|toggle_maximize': WindowQuery<null>
  'window|internal_toggle_maximize': WindowQuery<null>
  'window|center': WindowQuery<null>
  /** A close request: the window's own close behaviour decides. */
  'window|close': WindowQuery<null>
  /** Closes for good, whatever the close behaviour. */
  'window|destroy': WindowQuery<null>
  /** Starts moving the window with the pointer (drag regions of undecorated windows). */
  'window|start_dragging': WindowQuery<null>
  'window|is_maximized': WindowQuery<boolean>
  'window|is_minimized': WindowQuery<boolean>
  'window|is_visible': WindowQuery<boolean>
  'window|is_focused': WindowQuery<boolean>
  'window|is_always_on_top': WindowQuery<boolean>
  'window|title': WindowQuery<string>
  'window|scale_factor': WindowQuery<number>
  'window|inner_size': WindowQuery<PhysicalSize>
  'window|outer_size': WindowQuery<PhysicalSize>
  'window|inner_position': WindowQuery<PhysicalPosition>
  'window|outer_position': WindowQuery<PhysicalPosition>
  'window|set_title': WindowSetter<string>
  'window|set_always_on_top': WindowSetter<boolean>
  'window|set_always_on_bottom': WindowSetter<boolean>
  'window|set_skip_taskbar': WindowSetter<boolean>
  'window|set_shadow': WindowSetter<boolean>
  'window|set_decorations': WindowSetter<boolean>
  'window|set_resizable': WindowSetter<boolean>
  /** The page's background, "#rgb" or "#rrggbb": paints opaque windows and is kept for the next start. */
  'window|set_background_color': WindowSetter<string>
  /** Logical pixels. */
  'window|set_position': WindowSetter<{ x: number, y: number }>
  'window|set_size': WindowSetter<{ width: number, height: number }>
  /** null removes the minimum. */
  'window|set_min_size': WindowSetter<{ width: number, height: number } | null>

  'event|emit': { args: { event: string, payload?: unknown }, result: null }
  'event|emit_to': { args: { target: string, event: string, payload?: unknown }, result: null }

  /** The tray icon's id is "tray_icon". */
  'tray|get_by_id': { args: { id: string }, result: string }
  /** `icon`: an image file path, the bytes of an encoded image, or null for an empty image. */
  'tray|set_icon': { args: { id?: string, icon: string | number[] | null }, result: null }
  'tray|set_tooltip': { args: { id?: string, tooltip?: string }, result: null }
  'tray|set_title': { args: { id?: string, title?: string }, result: null }
  'tray|set_visible': { args: { id?: string, visible: boolean }, result: null }

  /** The scheme addresses the program started with, or null. */
  'deep-link|get_current': { args: undefined, result: string[] | null }
  'deep-link|is_registered': { args: undefined, result: boolean }
  'deep-link|register': { args: undefined, result: null }
  'deep-link|unregister': { args: undefined, result: null }

  'process|exit': { args: { code?: number } | undefined, result: never }
  /** Starts the program again with the same command line and ends this process. */
  'process|restart': { args: undefined, result: never }
}

/** Payload of `oauth-callback`; absent fields are null. */
export interface OAuthCallbackPayload {
  platform: string | null
  action: string | null
  error: string | null
  raw_url: string
  needBind: boolean | null
  token: string | null
  oauthKey: string | null
  nickname: string | null
  avatar: string | null
  email: string | null
  message: string | null
  errorCode: string | null
  bindSuccess: boolean | null
}

/** Events the shell sends to the pages. */
export interface ShellEvents {
  'tray_click': null
  /** The cursor in physical screen pixels. */
  'tray_mouseenter': { x: number, y: number }
  'tray_mouseleave': { x: number, y: number }
  'router': { message: string }
  'oauth-callback': OAuthCallbackPayload
  'deep-link://new-url': string[]
  'window://created': { label: string }
  'window://error': { label: string, error: string }
  /** To the window local files are dragged over or dropped on; the position in physical pixels inside it. */
  'window://drag-enter': { paths: string[], position: { x: number, y: number } }
  'window://drag-leave': null
  'window://drag-drop': { paths: string[], position: { x: number, y: number } }
}
