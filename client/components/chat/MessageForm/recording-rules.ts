import { formatFileSize } from '@/core/constants/format-file-size'

export const RECORDING_MIN_SECONDS = 1
export const RECORDING_MAX_SECONDS = 120
/** Audio limit when the service's is unknown. */
export const RECORDING_FALLBACK_MAX_BYTES = 20 * 1024 * 1024

/** Why a finished recording is discarded; nothing when it is kept. */
export function recordingRefusal(seconds: number, size: number, maxBytes = RECORDING_FALLBACK_MAX_BYTES): string | undefined {
  if (size === 0)
    return '录音数据为空'
  if (seconds < RECORDING_MIN_SECONDS)
    return '录音时间过短，至少需要1秒'
  if (seconds > RECORDING_MAX_SECONDS)
    return '录音时间过长，最多支持120秒'
  if (size > maxBytes)
    return `文件大小超过限制，最大支持 ${formatFileSize(maxBytes)}`
  return undefined
}

/** The warning for a failure to open the microphone. */
export function microphoneError(error: unknown, exactDevice: boolean): string {
  const name = (error as { name?: string })?.name
  if (name === 'NotAllowedError' || name === 'SecurityError')
    return '请允许使用麦克风权限'
  if (name === 'NotFoundError')
    return exactDevice ? '选定的麦克风设备不可用，请重新选择' : '未找到可用的录音设备，请检查麦克风设置'
  if (name === 'OverconstrainedError')
    return '选定的麦克风设备不可用，请重新选择'
  return '录音权限获取失败'
}

/** A recording as the file that is uploaded: WebM with Opus, labelled as such. */
export function recordingFile(chunks: Blob[], now: number): File {
  return new File(chunks, `${now}.webm`, { type: 'audio/webm' })
}
