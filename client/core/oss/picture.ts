export interface PictureSize {
  width: number
  height: number
}

/** Natural size of the picture at a local URL. */
export function pictureSize(url: string): Promise<PictureSize> {
  return new Promise((resolve, reject) => {
    const image = new Image()
    image.onload = () => resolve({ width: image.naturalWidth, height: image.naturalHeight })
    image.onerror = () => reject(new Error('图片加载失败'))
    image.src = url
  })
}

// Canvas encodes these at a chosen quality; other pictures are re-encoded as WebP, which keeps alpha.
const LOSSY_TYPES: Readonly<Record<string, string>> = { 'image/jpeg': 'image/jpeg', 'image/jpg': 'image/jpeg', 'image/webp': 'image/webp' }

function renamed(name: string, type: string): string {
  const extension = type === 'image/webp' ? 'webp' : 'jpg'
  const dot = name.lastIndexOf('.')
  return `${dot > 0 ? name.slice(0, dot) : name}.${extension}`
}

/** Re-encodes a picture at `quality`; the original stays when the result would not be smaller. */
export async function compressPicture(file: File, quality: number): Promise<File> {
  const bitmap = await createImageBitmap(file)
  const canvas = document.createElement('canvas')
  canvas.width = bitmap.width
  canvas.height = bitmap.height
  const context = canvas.getContext('2d')
  if (!context)
    throw new Error('无法创建Canvas上下文')
  context.drawImage(bitmap, 0, 0)
  bitmap.close()
  const type = LOSSY_TYPES[file.type] ?? 'image/webp'
  const blob = await new Promise<Blob | null>(resolve => canvas.toBlob(resolve, type, quality))
  if (!blob || blob.size >= file.size)
    return file
  const name = type === file.type ? file.name : renamed(file.name, type)
  return new File([blob], name, { type, lastModified: file.lastModified })
}

/** Pictures sent as they are: animations and vector drawings would be flattened by re-encoding. */
export function keepsOriginal(type: string): boolean {
  return type === 'image/gif' || type === 'image/svg+xml'
}
