import { BaseUrlImg } from '@/core/constants/endpoints'

/** Address of a stored object key; a queued message's local "blob:" address is used as it is. */
export function storedObjectUrl(key?: string): string {
  if (!key)
    return ''
  return key.startsWith('blob') ? key : BaseUrlImg + key
}

/** What a file card is called: its name, else the last segment of its key, else "未知文件". */
export function fileDisplayName(fileName?: string, url?: string): string {
  return fileName || url?.split('/').filter(Boolean).pop() || '未知文件'
}
