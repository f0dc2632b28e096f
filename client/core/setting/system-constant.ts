import { MessageType } from '../constants/message'

/** Limits of one upload kind. */
export interface OssInfo {
  type: string
  /** key prefix in the object store */
  path: string
  code: number
  /** milliseconds */
  timeOut: number
  /** largest accepted file, in bytes */
  fileSize: number
  /** accepted media types, ";"-separated; "!" excludes */
  fileType: string
}

export type OssKind = 'image' | 'file' | 'video' | 'audio' | 'font'

/** The service's limits; these defaults stand until GET /res/system/constant answers. */
export interface SystemConstant {
  ossInfo: Record<OssKind, OssInfo>
  /** by `MessageType` */
  msgInfo: Partial<Record<MessageType, { maxLength: number }>>
}

const MiB = 1024 * 1024

export function defaultSystemConstant(): SystemConstant {
  return {
    ossInfo: {
      image: { type: 'image', path: 'image/', code: 0, timeOut: 12000, fileSize: 3 * MiB, fileType: 'image/*' },
      file: { type: 'file', path: 'file/', code: 2, timeOut: 12000, fileSize: 50 * MiB, fileType: '!image/*;!video/*' },
      video: { type: 'video', path: 'video/', code: 1, timeOut: 12000, fileSize: 20 * MiB, fileType: 'video/*;' },
      audio: {
        type: 'audio',
        path: 'audio/',
        code: 4,
        timeOut: 12000,
        fileSize: 10 * MiB,
        fileType: 'audio/mp3;audio/x-mpeg;audio/mpeg;audio/webm;audio/wav;video/webm;',
      },
      font: { type: 'font', path: 'font/', code: 3, timeOut: 12000, fileSize: 12 * MiB, fileType: 'font/*' },
    },
    msgInfo: {
      [MessageType.TEXT]: { maxLength: 2048 },
      [MessageType.IMG]: { maxLength: 2048 },
      [MessageType.VIDEO]: { maxLength: 2048 },
      [MessageType.FILE]: { maxLength: 2048 },
      [MessageType.SYSTEM]: { maxLength: 10240 },
      [MessageType.AI_CHAT]: { maxLength: 8192 },
      [MessageType.GROUP_NOTICE]: { maxLength: 4096 },
    },
  }
}
