import { formatFileSize } from '@/core/constants/format-file-size'

export type ChipKind = 'image' | 'video' | 'file'

/** AI chats take no attachments yet. */
export const AI_ROOM_REFUSAL = 'AI对话暂不支持附件输入！'

/** Chips of one kind the input takes. */
export const MAX_CHIPS_PER_KIND = 9

export interface IntakeFile {
  name: string
  type: string
  size: number
}

export interface IntakeContext {
  isAiRoom: boolean
  robotsAsked: boolean
  /** chips of each kind already in the input */
  counts: Record<ChipKind, number>
  /** largest upload of each kind, in bytes */
  maxSize: Record<ChipKind, number>
}

export type IntakeVerdict<F> = { file: F, kind: ChipKind } | { file: F, warning: string }

export function chipKindOf(file: Pick<IntakeFile, 'type'>): ChipKind {
  if (file.type.startsWith('image/'))
    return 'image'
  return file.type.startsWith('video/') ? 'video' : 'file'
}

const robotRefusal: Record<ChipKind, string> = {
  image: 'AI对话暂不支持图片输入！',
  file: 'AI对话不支持文件',
  video: 'AI对话不支持视频',
}

/**
 * Which of the picked, pasted or dropped files become chips, in order; decided from name, type
 * and size alone, before anything is read.
 */
export function judgeIntake<F extends IntakeFile>(files: F[], context: IntakeContext): IntakeVerdict<F>[] | { stop: string } {
  if (context.isAiRoom)
    return { stop: AI_ROOM_REFUSAL }
  const counts = { ...context.counts }
  return files.map((file) => {
    const kind = chipKindOf(file)
    if (file.size === 0)
      return { file, warning: `不支持的文件类型: ${file.name}` }
    if (context.robotsAsked)
      return { file, warning: robotRefusal[kind] }
    if (file.size > context.maxSize[kind])
      return { file, warning: `文件大小超过限制，最大支持${formatFileSize(context.maxSize[kind])}` }
    if (counts[kind] >= MAX_CHIPS_PER_KIND)
      return { file, warning: kind === 'image' ? '最多只能添加 9 张图片！' : '最多只能添加 9 个！' }
    counts[kind] += 1
    return { file, kind }
  })
}
