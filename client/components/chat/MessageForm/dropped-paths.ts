import type { ChipKind } from './intake'
import { formatFileSize } from '@/core/constants/format-file-size'
import { typeByFileName } from '@/core/oss/mime'

/** The host's file facility as the drop needs it. */
export interface DroppedPathHost {
  exists: (path: string) => Promise<boolean>
  stat: (path: string) => Promise<{ isDirectory: boolean, size: number }>
  read: (path: string) => Promise<ArrayLike<number>>
}

export interface DroppedFile {
  path: string
  name: string
  mimeType: string
}

/** Nothing for a path that is gone by now; the user sees no warning for it. */
export type DroppedPathVerdict = DroppedFile | { warning: string } | undefined

export function baseName(path: string): string {
  return path.split(/[\\/]/).filter(Boolean).pop() ?? ''
}

/** Whether one dropped path may go to the intake, decided before its bytes are read. */
export async function judgeDroppedPath(path: string, host: DroppedPathHost, maxSize: Record<ChipKind, number>): Promise<DroppedPathVerdict> {
  if (!await host.exists(path))
    return undefined
  const name = baseName(path)
  const type = typeByFileName(name)
  if (!type)
    return { warning: '无法判断该文件类型！' }
  const info = await host.stat(path)
  if (info.isDirectory)
    return { warning: '暂不支持文件夹上传！' }
  if (type.kind === 'audio')
    return { warning: '暂不支持该文件类型上传！' }
  if (info.size > maxSize[type.kind])
    return { warning: `文件大小超过限制，最大支持${formatFileSize(maxSize[type.kind])}` }
  return { path, name, mimeType: type.mimeType }
}

/** The dropped file's bytes, read through the host, as the intake takes them. */
export async function readDroppedFile(file: DroppedFile, host: DroppedPathHost): Promise<File> {
  const bytes = Uint8Array.from(await host.read(file.path))
  return new File([bytes], file.name, { type: file.mimeType })
}
