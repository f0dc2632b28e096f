import type { OssFile, UploadKind, UploadOptions, UploadResult, UploadTokenConfig } from '@/core/oss/types'
import { nextTick, ref, toRaw, watch } from 'vue'
import { BaseUrlImg } from '@/core/constants/endpoints'
import { showErrorToast } from '@/core/http/toast'
import { sizeRefusal } from '@/core/oss/limits'
import { keepsOriginal } from '@/core/oss/picture'
import { obtainToken } from '@/core/oss/token'
import { createOssFile, deleteFile, releaseFile, UPLOAD_FAILED_TEXT, uploadFile } from '@/core/oss/upload'

/** Picture types that are measured and re-encoded before upload. */
export const PICTURE_TYPES: readonly string[] = [
  'image/jpeg',
  'image/png',
  'image/bmp',
  'image/webp',
  'image/jpg',
  'image/tiff',
  'image/tif',
  'image/ico',
  'image/x-icon',
  'image/gif',
  'image/svg+xml',
  'image/heic',
  'image/heif',
  'image/raw',
  'image/apng',
]

export const COMPRESS_FAILED_TEXT = '图片压缩失败，请稍后再试！'
export const COVER_FAILED_TEXT = '视频封面获取失败，请稍后再试！'
// A storage error without a code: the transfer broke off somewhere we cannot name.
export const TRANSFER_FAILED_TEXT = '上传失败，稍后再试！'
// Extra chooser attributes hold only for the one opening they were given for.
export const SELECTOR_ATTRS_MS = 100

export function limitText(limit: number): string {
  return `最多只能上传${limit}个文件`
}

/** Whether a file fits an input's `accept` list ("image/*", "image/png", ".pdf"); dropped files skip the chooser's filter. */
export function matchesAccept(file: File, accept: string): boolean {
  const patterns = accept.split(',').map(item => item.trim().toLowerCase()).filter(Boolean)
  if (!patterns.length)
    return true
  const type = file.type.toLowerCase()
  const name = file.name.toLowerCase()
  return patterns.some((pattern) => {
    if (pattern.startsWith('.'))
      return name.endsWith(pattern)
    if (pattern.endsWith('/*'))
      return type.startsWith(pattern.slice(0, -1))
    return type === pattern
  })
}

export interface OssFileUploadProps {
  limit: number
  multiple: boolean
  modelValue?: OssFile[]
  disable: boolean
  accept: string
  uploadQuality?: number
  autoUpload: boolean
  acceptDesc: readonly string[]
  uploadType: UploadKind
  size?: number
  minSize?: number
}

export interface OssFileUploadEmits {
  (event: 'submit', key: string, keys: string[], list: OssFile[]): void
  (event: 'errorMsg', text: string): void
  (event: 'update:modelValue', list: OssFile[]): void
  (event: 'onChange', files: File[]): void
}

/** What the widget calls outside itself; tests put fakes here. */
export interface UploadDeps {
  createOssFile: (file: File) => OssFile
  uploadFile: (handle: OssFile, options: UploadOptions) => Promise<UploadResult>
  obtainToken: (kind: UploadKind) => Promise<UploadTokenConfig>
  deleteFile: (handle: OssFile) => Promise<boolean>
  releaseFile: (handle: OssFile) => void
  toast: (text: string) => void
}

const realDeps: UploadDeps = {
  createOssFile,
  uploadFile,
  obtainToken: kind => obtainToken(kind),
  deleteFile,
  releaseFile,
  toast: showErrorToast,
}

function failureText(error: unknown): string {
  return error instanceof Error && error.message ? error.message : UPLOAD_FAILED_TEXT
}

/**
 * The state of one upload widget: its list of handles, choosing, uploading in parallel, removing,
 * and the one-time chooser attributes. The component only draws it.
 */
export function useOssFileUpload(props: OssFileUploadProps, emit: OssFileUploadEmits, overrides: Partial<UploadDeps> = {}) {
  const deps: UploadDeps = { ...realDeps, ...overrides }
  const files = ref<OssFile[]>([...(props.modelValue ?? [])])
  const input = ref<HTMLInputElement>()
  const selectorAttrs = ref<Record<string, unknown>>({})
  let attrsTimer: ReturnType<typeof setTimeout> | undefined
  // The item an edit button asked to replace with the next chosen file.
  let replacing: OssFile | undefined

  // The list last handed to the owner; when it comes back as the model it is not news.
  let emitted: OssFile[] | undefined

  watch(() => props.modelValue, (list) => {
    if (list && toRaw(list) !== emitted)
      files.value = [...list]
  })

  function emitModel(): OssFile[] {
    emitted = [...files.value]
    emit('update:modelValue', emitted)
    return emitted
  }

  const uploaded = () => files.value.filter(item => item.status === 'success' && item.key)
  const uploadedKeys = () => uploaded().map(item => item.key)

  function publish(key: string): void {
    const list = emitModel()
    emit('submit', key, uploadedKeys(), list)
  }

  function refuse(text: string): void {
    deps.toast(text)
    emit('errorMsg', text)
  }

  function resetInput(): void {
    if (input.value)
      input.value.value = ''
  }

  // Handles come back both as reactive proxies and as the owner's plain objects.
  function without(list: OssFile[]): OssFile[] {
    const gone = list.map(toRaw)
    return files.value.filter(item => !gone.includes(toRaw(item)))
  }

  // Files the picture path cannot shrink are measured against the limits before any request.
  function refusedBeforeUpload(file: File): string | undefined {
    const shrinks = PICTURE_TYPES.includes(file.type) && !keepsOriginal(file.type)
    return shrinks ? undefined : sizeRefusal(file.size, { maxSize: props.size, minSize: props.minSize })
  }

  function uploadOptions(file: File, token: UploadTokenConfig): UploadOptions {
    const options: UploadOptions = {
      uploadTokenConfig: token,
      uploadQuality: props.uploadQuality,
      maxSize: props.size,
      minSize: props.minSize,
      compressFailureText: COMPRESS_FAILED_TEXT,
      coverFailureText: COVER_FAILED_TEXT,
    }
    // A picture type the browser cannot draw travels as a plain file.
    if (file.type.startsWith('image/') && !props.acceptDesc.includes(file.type))
      options.customUploadType = 'file'
    return options
  }

  async function uploadOne(file: File): Promise<void> {
    if (files.value.length >= props.limit)
      return refuse(limitText(props.limit))
    const refusal = refusedBeforeUpload(file)
    if (refusal)
      return refuse(refusal)
    files.value = [...files.value, deps.createOssFile(file)]
    // The reactive handle, so that progress and status show as they change.
    const handle = files.value[files.value.length - 1]
    let token: UploadTokenConfig
    try {
      token = await deps.obtainToken(props.uploadType)
    }
    catch (error) {
      handle.status = 'warning'
      return refuse(failureText(error))
    }
    const result = await deps.uploadFile(handle, uploadOptions(file, token))
    if (result.success) {
      resetInput()
      publish(handle.key)
      return
    }
    // No text: the user cancelled it.
    if (result.error)
      refuse(result.error === UPLOAD_FAILED_TEXT ? TRANSFER_FAILED_TEXT : result.error)
  }

  // The owner keeps objects already uploaded; only the local handles go.
  function release(list: OssFile[]): void {
    if (!list.length)
      return
    list.forEach(deps.releaseFile)
    files.value = without(list)
    emitModel()
  }

  async function choose(chosen: File[]): Promise<void> {
    const target = replacing
    replacing = undefined
    if (props.disable || !chosen.length)
      return
    if (!props.autoUpload) {
      emit('onChange', chosen)
      return
    }
    if (props.limit === 1 || (target && without([target]).length < files.value.length)) {
      release(props.limit === 1 ? files.value : [target!])
      await uploadOne(chosen[0])
      return
    }
    if (files.value.length + chosen.length > props.limit) {
      refuse(limitText(props.limit))
      resetInput()
      return
    }
    await Promise.all(chosen.map(uploadOne))
  }

  /** Cancels a running upload or deletes the uploaded objects, then lets the item go. */
  async function remove(handle: OssFile): Promise<void> {
    await deps.deleteFile(handle)
    files.value = without([handle])
    publish('')
  }

  function onInputChange(): void {
    void choose([...(input.value?.files ?? [])])
  }

  function onDrop(dropped: File[]): void {
    replacing = undefined
    void choose(dropped.filter(file => matchesAccept(file, props.accept)))
  }

  /** Opens the file chooser; `attrs` apply to this opening only. */
  async function openSelector(attrs: Record<string, unknown> = {}): Promise<void> {
    replacing = undefined
    if (props.disable)
      return
    clearTimeout(attrsTimer)
    selectorAttrs.value = attrs
    attrsTimer = setTimeout(() => (selectorAttrs.value = {}), SELECTOR_ATTRS_MS)
    // The attributes must be on the element before the chooser reads them.
    await nextTick()
    input.value?.click()
  }

  /** Opens the chooser to put a new file in place of `handle`. */
  async function edit(handle: OssFile): Promise<void> {
    await openSelector()
    replacing = handle
  }

  /** The viewer's pictures: every uploaded object, from the store. */
  function previewUrls(): string[] {
    return uploadedKeys().map(key => `${BaseUrlImg}${key}`)
  }

  /** The local copy while there is one; an item handed in by the owner shows its stored object. */
  function previewSrc(item: OssFile): string {
    return item.id || (item.key ? `${BaseUrlImg}${item.key}` : '')
  }

  /** Frees every handle when the widget goes away; uploaded objects stay for the owner. */
  function dispose(): void {
    clearTimeout(attrsTimer)
    files.value.forEach(deps.releaseFile)
  }

  return { files, input, selectorAttrs, choose, remove, edit, onInputChange, onDrop, openSelector, uploaded, previewUrls, previewSrc, dispose }
}
