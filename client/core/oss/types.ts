/** What the object store accepts as a kind in GET /res/user/{kind}. */
export type UploadKind = 'image' | 'video' | 'file' | 'font' | 'sound'

/** "" running or not started; "warning" storage error; "exception" failed. */
export type OssFileStatus = '' | 'success' | 'warning' | 'exception'

/** One file being uploaded; lives while its chip, queue item or widget item exists. */
export interface OssFile {
  /** local object URL of the file (preview), revoked on release */
  id: string
  /** object key issued by the service */
  key: string
  status: OssFileStatus
  /** 0 to 100, two decimals */
  percent: number
  file?: File
  /** cancels the running upload */
  subscribe?: { unsubscribe: () => void }
  /** a video's cover picture */
  children?: OssFile[]
  width?: number
  height?: number
  duration?: number
  thumbWidth?: number
  thumbHeight?: number
  thumbSize?: number
}

/** Token the caller already holds, instead of asking GET /res/user/{kind}. */
export interface UploadTokenConfig {
  key: string
  uploadToken: string
}

/** What the preview callback learns before the upload starts. */
export interface UploadPreview {
  url?: string
  width?: number
  height?: number
  size?: number
  duration?: number
  fileName?: string
  mimeType?: string
  thumbUrl?: string
  thumbSize?: number
  thumbWidth?: number
  thumbHeight?: number
}

export interface UploadOptions {
  /** 0..1; the size rule picks one when absent */
  uploadQuality?: number
  /** bytes; the compressed picture must not exceed it */
  maxSize?: number
  minSize?: number
  uploadTokenConfig?: UploadTokenConfig
  /** "sound" marks a voice recording */
  customUploadType?: UploadKind
  onPreview?: (preview: UploadPreview) => void
  /** shown instead of the generic failure when re-encoding the picture fails */
  compressFailureText?: string
  /** shown instead of the generic failure when the video's cover cannot be made */
  coverFailureText?: string
}

export interface UploadResult {
  success: boolean
  file: OssFile
  /** the failure text shown to the user */
  error?: string
}
