import { formatFileSize } from '../constants/format-file-size'

export interface SizeLimits {
  maxSize?: number
  minSize?: number
}

/** Why a file of `size` bytes is refused, or nothing when it fits. */
export function sizeRefusal(size: number, { maxSize, minSize }: SizeLimits): string | undefined {
  if (maxSize && size > maxSize)
    return `文件大小不能超过${formatFileSize(maxSize)}`
  if (minSize && size < minSize)
    return `文件大小不能小于${formatFileSize(minSize)}`
  return undefined
}
