import * as qiniu from 'qiniu-js'
import { OssUploadHost, OssUploadProtocol } from '../constants/endpoints'

/** Raised when the caller cancels a running transfer. */
export class TransferCancelled extends Error {
  constructor() {
    super('upload cancelled')
    this.name = 'TransferCancelled'
  }
}

export interface Transfer {
  done: Promise<void>
  cancel: () => void
}

/**
 * Puts `file` under `key` with the browser upload library in its default settings: one form upload
 * up to 4 MiB, 4 MiB parts with three at once and three retries above.
 */
export function startTransfer(file: File, key: string, uploadToken: string, onPercent: (percent: number) => void): Transfer {
  let cancel = () => {}
  const done = new Promise<void>((resolve, reject) => {
    const observable = qiniu.upload(
      file,
      key,
      uploadToken,
      { fname: file.name, mimeType: file.type || undefined },
      { uphost: OssUploadHost, upprotocol: OssUploadProtocol },
    )
    const subscription = observable.subscribe({
      next: progress => onPercent(Math.round(progress.total.percent * 100) / 100),
      error: reject,
      complete: () => resolve(),
    })
    cancel = () => {
      subscription.unsubscribe()
      reject(new TransferCancelled())
    }
  })
  return { done, cancel: () => cancel() }
}
