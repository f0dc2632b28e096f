import type { OssFile } from './types'
import { deleteUploadedFile } from '../api/res'
import { ResultCode } from '../constants/result-code'
import { currentSession } from '../http/session'

// Released handles: an upload still preparing (compressing, asking a token) must not start after.
const released = new WeakSet<OssFile>()

export function isReleased(handle: OssFile): boolean {
  return released.has(handle)
}

/** A handle is uploaded again: it takes a fresh preview URL if its old one was revoked. */
export function reopenFile(handle: OssFile): void {
  if (!released.delete(handle) || !handle.file)
    return
  handle.id = URL.createObjectURL(handle.file)
}

/** Cancels a running upload and frees the local preview, of the handle and its cover. */
export function releaseFile(handle: OssFile): void {
  released.add(handle)
  handle.subscribe?.unsubscribe()
  handle.subscribe = undefined
  if (handle.id.startsWith('blob:'))
    URL.revokeObjectURL(handle.id)
  handle.children?.forEach(releaseFile)
}

function isRunning(handle: OssFile): boolean {
  return handle.status === '' && handle.subscribe !== undefined
}

/**
 * Deletes the uploaded objects of the handle and its cover, then releases them all; false when
 * nothing was uploaded (a running upload is cancelled instead).
 */
export async function deleteFile(handle: OssFile): Promise<boolean> {
  if (isRunning(handle) || !handle.key) {
    releaseFile(handle)
    return false
  }
  const token = currentSession().token()
  await Promise.all([handle, ...(handle.children ?? [])].filter(item => item.key).map(async (item) => {
    const reply = await deleteUploadedFile(item.key, token).catch(() => undefined)
    if (reply?.code !== ResultCode.SUCCESS && reply?.code !== ResultCode.DELETE_NOEXIST_ERR)
      console.error(`删除文件失败: ${item.key}`)
  }))
  releaseFile(handle)
  return true
}
