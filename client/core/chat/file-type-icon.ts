export const FILE_TYPE_ICON_DEFAULT = '/images/icon/DEFAULT.png'

const ICON_MIME_TYPES: ReadonlyArray<[string, string[]]> = [
  ['TXT', ['text/plain']],
  ['XLS', ['application/vnd.ms-excel']],
  ['XLSX', ['application/vnd.openxmlformats-officedocument.spreadsheetml.sheet']],
  ['PPT', ['application/vnd.ms-powerpoint']],
  ['PPTX', ['application/vnd.openxmlformats-officedocument.presentationml.presentation']],
  ['DOC', ['application/msword']],
  ['DOCX', ['application/vnd.openxmlformats-officedocument.wordprocessingml.document']],
  ['PDF', ['application/pdf', 'application/x-pdf', 'application/x-bzpdf', 'application/x-gzpdf']],
  ['ZIP', ['application/zip', 'application/x-zip-compressed']],
  ['ARCH', ['application/x-rar-compressed', 'application/x-7z-compressed', 'application/x-tar', 'application/gzip']],
  ['PSD', ['image/vnd.adobe.photoshop', 'application/photoshop', 'image/psd']],
  ['MP3', ['audio/mpeg', 'audio/wav', 'audio/ogg', 'audio/flac', 'audio/aac', 'audio/x-m4a']],
  ['EXE', ['application/vnd.microsoft.portable-executable', 'application/x-ms-dos-executable', 'application/x-msdownload']],
]

/** MIME type to the file-type icon drawn on file cards. */
export const FILE_TYPE_ICON_MAP: Readonly<Record<string, string>> = Object.fromEntries(
  ICON_MIME_TYPES.flatMap(([icon, types]) => types.map(type => [type, `/images/icon/${icon}.png`])),
)

export function fileTypeIcon(mimeType?: string): string {
  return (mimeType && FILE_TYPE_ICON_MAP[mimeType]) || FILE_TYPE_ICON_DEFAULT
}
