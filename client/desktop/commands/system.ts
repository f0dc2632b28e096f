/** Directories `path|resolve_directory` knows; application directories are per user, keyed by "com.lumivale.chat". */
export type BaseDirectory
  = | 'AppData' | 'AppLocalData' | 'AppConfig' | 'AppCache' | 'AppLog'
    | 'Resource' | 'Executable' | 'Data' | 'LocalData' | 'Config' | 'Cache'
    | 'Home' | 'Temp' | 'Download' | 'Desktop' | 'Document' | 'Picture' | 'Audio' | 'Video' | 'Font' | 'Runtime'

/** What `fs|stat` and `fs|lstat` answer; times in milliseconds since the epoch, null where unknown. */
export interface FileInfo {
  isFile: boolean
  isDirectory: boolean
  isSymlink: boolean
  size: number
  mtime: number | null
  atime: number | null
  birthtime: number | null
  readonly: boolean
}

/** A file-dialog filter: `{ name: '图片', extensions: ['png', 'jpg'] }`. */
export interface DialogFilter { name: string, extensions: string[] }

export interface OpenDialogOptions {
  multiple?: boolean
  directory?: boolean
  filters?: DialogFilter[]
  defaultPath?: string
  title?: string
}

export interface SaveDialogOptions { filters?: DialogFilter[], defaultPath?: string, title?: string }

export interface MessageDialogOptions {
  message: string
  title?: string
  kind?: 'info' | 'warning' | 'error'
  okLabel?: string
  cancelLabel?: string
}

export interface NotificationOptions {
  title: string
  body?: string
  /** A local image path or file URL; other addresses show the program's icon. */
  icon?: string
  number?: number
}

export type NotificationPermission = 'granted' | 'denied'

/** Bytes travel as lists of numbers 0 to 255. */
export type Bytes = number[]

interface PathFunction<R> { args: { path: string }, result: R }

/** The system facilities: paths, files, dialogs, opener, clipboard, notifications, auto-start, credential store. */
export interface SystemCommands {
  'path|resolve_directory': { args: { directory: BaseDirectory }, result: string }
  'path|join': { args: { paths: string[] }, result: string }
  /** Joined onto the working directory, normalised. */
  'path|resolve': { args: { paths: string[] }, result: string }
  'path|normalize': PathFunction<string>
  'path|basename': PathFunction<string>
  'path|dirname': PathFunction<string>
  /** Without the dot; "" when there is none. */
  'path|extname': PathFunction<string>
  'path|is_absolute': PathFunction<boolean>

  'fs|exists': PathFunction<boolean>
  /** Rejects when the path does not exist. */
  'fs|stat': PathFunction<FileInfo>
  /** Describes a link itself rather than its target. */
  'fs|lstat': PathFunction<FileInfo>
  /** Rejects for files over 128 MiB ("… is larger than the read limit of … bytes"). */
  'fs|read_file': PathFunction<Bytes>
  'fs|read_text_file': PathFunction<string>

  /** A path, a list of paths with `multiple`, or null when cancelled. */
  'dialog|open': { args: OpenDialogOptions | undefined, result: string | string[] | null }
  'dialog|save': { args: SaveDialogOptions | undefined, result: string | null }
  /** True once closed. */
  'dialog|message': { args: MessageDialogOptions, result: boolean }
  /** Yes (`okLabel`) or No (`cancelLabel`). */
  'dialog|ask': { args: MessageDialogOptions, result: boolean }
  /** Ok (`okLabel`) or Cancel (`cancelLabel`). */
  'dialog|confirm': { args: MessageDialogOptions, result: boolean }

  /** Any address with a scheme, in the system browser or the scheme's handler; never a program, never `with` one. */
  'opener|open_url': { args: { url: string, with?: string }, result: null }
  /** A file or folder with its default application; programs are refused. */
  'opener|open_path': { args: { path: string, with?: string }, result: null }
  /** Shows the item in the file manager, or opens its folder. */
  'opener|reveal_item_in_dir': { args: { path: string }, result: null }
  /** Web, mail and telephone addresses only. */
  'shell|open': { args: { path: string, with?: string }, result: null }

  /** Rejects when the clipboard holds no text. */
  'clipboard-manager|read_text': { args: undefined, result: string }
  'clipboard-manager|write_text': { args: { text: string }, result: null }
  'clipboard-manager|write_html': { args: { html: string, altText?: string }, result: null }
  /** Encoded image bytes (PNG, JPEG …) or an image file path. */
  'clipboard-manager|write_image': { args: { image: Bytes | string }, result: null }
  /** PNG bytes; rejects when the clipboard holds no image. */
  'clipboard-manager|read_image': { args: undefined, result: Bytes }
  'clipboard-manager|clear': { args: undefined, result: null }

  /** True while a notification service is there to show them. */
  'notification|is_permission_granted': { args: undefined, result: boolean }
  'notification|permission_state': { args: undefined, result: NotificationPermission }
  'notification|request_permission': { args: undefined, result: NotificationPermission }
  'notification|notify': { args: NotificationOptions, result: null }
  'notification|show': { args: NotificationOptions, result: null }

  /** Starts with the system as "<program> --flag1 --flag2". */
  'autostart|is_enabled': { args: undefined, result: boolean }
  'autostart|enable': { args: undefined, result: null }
  'autostart|disable': { args: undefined, result: null }

  /** The user's credential store (application pages only); null when there is no such entry. */
  'credentials|get': { args: { name: string }, result: string | null }
  'credentials|set': { args: { name: string, secret: string }, result: null }
  /** No error when the entry is missing. */
  'credentials|delete': { args: { name: string }, result: null }
}
