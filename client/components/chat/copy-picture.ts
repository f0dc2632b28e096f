import { ElMessage } from 'element-plus'

// The clipboard takes these as they are; anything else is redrawn as PNG first.
const CLIPBOARD_IMAGE_TYPES = ['image/png', 'image/jpg', 'image/svg+xml']
const MAX_SIDE_PX = 2048
const PNG_QUALITY = 0.8

async function redrawAsPng(picture: Blob): Promise<Blob> {
  const bitmap = await createImageBitmap(picture)
  const scale = Math.min(1, MAX_SIDE_PX / Math.max(bitmap.width, bitmap.height))
  const canvas = document.createElement('canvas')
  canvas.width = Math.round(bitmap.width * scale)
  canvas.height = Math.round(bitmap.height * scale)
  canvas.getContext('2d')!.drawImage(bitmap, 0, 0, canvas.width, canvas.height)
  return new Promise((resolve, reject) =>
    canvas.toBlob(blob => (blob ? resolve(blob) : reject(new Error('toBlob failed'))), 'image/png', PNG_QUALITY))
}

/** Puts a stored picture on the clipboard, telling the user how it went. */
export async function copyPicture(url: string): Promise<void> {
  let picture: Blob
  try {
    const response = await fetch(url)
    if (!response.ok)
      throw new Error(`HTTP ${response.status}`)
    picture = await response.blob()
  }
  catch {
    ElMessage.error('图片加载失败！')
    return
  }
  if (!CLIPBOARD_IMAGE_TYPES.includes(picture.type)) {
    try {
      picture = await redrawAsPng(picture)
    }
    catch {
      ElMessage.error('图片处理失败！')
      return
    }
  }
  try {
    await navigator.clipboard.write([new ClipboardItem({ [picture.type]: picture })])
    ElMessage.success('图片已复制到剪切板！')
  }
  catch {
    ElMessage.error('复制失败，请手动保存！')
  }
}
