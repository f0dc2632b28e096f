import type { UploadKind } from './types'

const EXTENSION_TYPES: Readonly<Record<string, string>> = {
  'png': 'image/png',
  'jpg': 'image/jpeg',
  'jpeg': 'image/jpeg',
  'gif': 'image/gif',
  'svg': 'image/svg+xml',
  'bmp': 'image/bmp',
  'tiff': 'image/tiff',
  'webp': 'image/webp',
  'mp4': 'video/mp4',
  'avi': 'video/avi',
  'mov': 'video/quicktime',
  'wmv': 'video/x-ms-wmv',
  'mkv': 'video/x-matroska',
  'flv': 'video/x-flv',
  'm4v': 'video/x-m4v',
  'mp3': 'audio/mpeg',
  'wav': 'audio/wav',
  'ogg': 'audio/ogg',
  'flac': 'audio/flac',
  'aac': 'audio/aac',
  'm4a': 'audio/x-m4a',
  'zip': 'application/zip',
  'rar': 'application/x-rar-compressed',
  '7z': 'application/x-7z-compressed',
  'tar': 'application/x-tar',
  'gz': 'application/gzip',
  'psd': 'image/vnd.adobe.photoshop',
  'exe': 'application/vnd.microsoft.portable-executable',
  'txt': 'text/plain',
  'xls': 'application/vnd.ms-excel',
  'xlsx': 'application/vnd.openxmlformats-officedocument.spreadsheetml.sheet',
  'ppt': 'application/vnd.ms-powerpoint',
  'pptx': 'application/vnd.openxmlformats-officedocument.presentationml.presentation',
  'doc': 'application/msword',
  'docx': 'application/vnd.openxmlformats-officedocument.wordprocessingml.document',
  'pdf': 'application/pdf',
}

// Browsers cannot draw a PSD, so it travels as a plain file.
const PLAIN_FILE_EXTENSIONS = new Set(['psd'])

export type PathKind = 'image' | 'video' | 'audio' | 'file'

export interface PathType {
  mimeType: string
  kind: PathKind
}

/** The MIME type and kind of a dropped path by its extension; nothing for a name without one. */
export function typeByFileName(name: string): PathType | undefined {
  const base = name.split(/[\\/]/).pop() ?? ''
  const dot = base.lastIndexOf('.')
  if (dot <= 0 || dot === base.length - 1)
    return undefined
  const extension = base.slice(dot + 1).toLowerCase()
  const mimeType = EXTENSION_TYPES[extension]
  if (!mimeType)
    return { mimeType: 'application/*', kind: 'file' }
  const major = mimeType.split('/')[0]
  const kind = !PLAIN_FILE_EXTENSIONS.has(extension) && (major === 'image' || major === 'video' || major === 'audio') ? major : 'file'
  return { mimeType, kind }
}

/** The upload kind of a file by its MIME type, unless the caller declares one (voice recordings). */
export function uploadKindOf(mimeType: string, declared?: UploadKind): UploadKind {
  if (declared)
    return declared
  if (mimeType.startsWith('image/'))
    return 'image'
  if (mimeType.startsWith('video/'))
    return 'video'
  return 'file'
}
