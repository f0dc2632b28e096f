import type { OssFile, UploadKind, UploadOptions, UploadResult, UploadTokenConfig } from './types'
import { UploadFailure } from './failure'
import { sizeRefusal } from './limits'
import { uploadKindOf } from './mime'
import { compressPicture, keepsOriginal, pictureSize } from './picture'
import { compressionQuality } from './quality'
import { isReleased, releaseFile, reopenFile } from './release'
import { storageErrorText } from './storage-errors'
import { obtainToken } from './token'
import { startTransfer, TransferCancelled } from './transfer'
import { makeVideoCover } from './video-cover'

export { deleteFile, releaseFile } from './release'

/** The failure text when nothing more specific is known. */
export const UPLOAD_FAILED_TEXT = '上传失败，请重试！'

// A caller that names its own text for a failed step gets it in place of the generic one.
function failWith(text: string | undefined): (error: unknown) => never {
  return (error) => {
    throw text ? new UploadFailure(text) : error
  }
}

/** A handle for a chosen file; its object URL serves as the preview until released. */
export function createOssFile(file: File): OssFile {
  return { id: URL.createObjectURL(file), key: '', status: '', percent: 0, file }
}

// Puts one file under its key, keeping the handle's percent, status and cancel handle current.
async function transfer(handle: OssFile, file: File, config: UploadTokenConfig): Promise<void> {
  if (isReleased(handle))
    throw new TransferCancelled()
  handle.key = config.key
  const running = startTransfer(file, config.key, config.uploadToken, (percent) => {
    handle.percent = percent
  })
  handle.subscribe = { unsubscribe: running.cancel }
  try {
    await running.done
    handle.status = 'success'
    handle.percent = 100
  }
  catch (error) {
    const code = (error as { code?: unknown }).code
    if (error instanceof TransferCancelled || typeof code !== 'number')
      throw error
    handle.status = 'warning'
    throw new UploadFailure(storageErrorText(code))
  }
  finally {
    handle.subscribe = undefined
  }
}

async function uploadPicture(handle: OssFile, file: File, options: UploadOptions): Promise<void> {
  const { width, height } = await pictureSize(handle.id)
  handle.width = width
  handle.height = height
  options.onPreview?.({ url: handle.id, width, height })
  const config = await obtainToken('image', options.uploadTokenConfig)
  let upload = file
  if (!keepsOriginal(file.type)) {
    upload = await compressPicture(file, options.uploadQuality ?? compressionQuality(file.size, options.maxSize))
      .catch(failWith(options.compressFailureText))
    const refusal = sizeRefusal(upload.size, options)
    if (refusal)
      throw new UploadFailure(refusal)
  }
  await transfer(handle, upload, config)
}

// The cover goes first, under its own key, so a video message never lacks one.
async function uploadVideo(handle: OssFile, file: File, options: UploadOptions): Promise<void> {
  const cover = await makeVideoCover(handle.id).catch(failWith(options.coverFailureText))
  if (cover.duration <= 0)
    throw new UploadFailure('视频时长小于1s，请重新选择！')
  handle.children?.forEach(releaseFile)
  const coverHandle = createOssFile(new File([cover.blob], 'cover.png', { type: 'image/png' }))
  coverHandle.width = cover.width
  coverHandle.height = cover.height
  handle.children = [coverHandle]
  Object.assign(handle, { duration: cover.duration, thumbWidth: cover.width, thumbHeight: cover.height, thumbSize: cover.blob.size })
  options.onPreview?.({
    size: file.size,
    duration: cover.duration,
    thumbUrl: coverHandle.id,
    thumbSize: cover.blob.size,
    thumbWidth: cover.width,
    thumbHeight: cover.height,
  })
  const coverConfig = await obtainToken('image', undefined, '视频文件上传失败，缺少上传凭证！')
  await transfer(coverHandle, coverHandle.file!, coverConfig)
  await transfer(handle, file, await obtainToken('video', options.uploadTokenConfig))
}

async function uploadPlain(handle: OssFile, file: File, kind: UploadKind, options: UploadOptions): Promise<void> {
  const config = await obtainToken(kind, options.uploadTokenConfig)
  options.onPreview?.({ url: handle.id, fileName: file.name, size: file.size, mimeType: file.type })
  await transfer(handle, file, config)
}

/**
 * Uploads the handle's file under a key issued by the service: pictures re-encoded to fit, GIFs
 * byte for byte, videos after their cover. Never rejects; a failure carries the text to show.
 */
export async function uploadFile(handle: OssFile | undefined, options: UploadOptions = {}): Promise<UploadResult> {
  if (!handle)
    return { success: false, file: { id: '', key: '', status: 'exception', percent: 0 }, error: '文件不存在' }
  reopenFile(handle)
  handle.status = ''
  try {
    const file = handle.file
    if (!file)
      throw new UploadFailure('文件引用不存在，请重新选择！')
    const kind = uploadKindOf(file.type, options.customUploadType)
    if (kind === 'image' && file.type.startsWith('image/'))
      await uploadPicture(handle, file, options)
    else if (kind === 'video')
      await uploadVideo(handle, file, options)
    else
      await uploadPlain(handle, file, kind, options)
    return { success: true, file: handle }
  }
  catch (error) {
    // A storage error has already marked the handle "warning".
    if ((handle.status as OssFile['status']) !== 'warning')
      handle.status = 'exception'
    // A cancelled upload was the user's own doing: nothing to tell.
    if (error instanceof TransferCancelled)
      return { success: false, file: handle }
    console.error('上传文件失败:', error)
    return { success: false, file: handle, error: error instanceof UploadFailure ? error.message : UPLOAD_FAILED_TEXT }
  }
}
