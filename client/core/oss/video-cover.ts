export interface VideoCover {
  blob: Blob
  width: number
  height: number
  /** the video's length in seconds */
  duration: number
}

const COVER_SCALE = 0.15

// The current frame at 15 % of the video's size; nothing when the canvas has no 2D context.
function frameCanvas(video: HTMLVideoElement): HTMLCanvasElement | undefined {
  const canvas = document.createElement('canvas')
  canvas.width = Math.round(video.videoWidth * COVER_SCALE)
  canvas.height = Math.round(video.videoHeight * COVER_SCALE)
  const context = canvas.getContext('2d')
  if (!context)
    return undefined
  context.drawImage(video, 0, 0, canvas.width, canvas.height)
  return canvas
}

/**
 * The first frame of the video at a local object URL, as a PNG. The browser streams the video
 * from the URL, so a large video is never read into memory.
 */
export function makeVideoCover(url: string): Promise<VideoCover> {
  const video = document.createElement('video')
  video.muted = true
  video.preload = 'auto'
  return new Promise<VideoCover>((resolve, reject) => {
    video.onerror = () => reject(new Error(`视频加载失败: ${video.error?.message || '未知错误'}`))
    video.onloadeddata = () => {
      video.currentTime = 0
    }
    video.onseeked = () => {
      try {
        const canvas = frameCanvas(video)
        if (!canvas)
          return reject(new Error('无法创建Canvas上下文'))
        const duration = Number.isFinite(video.duration) ? video.duration : 0
        canvas.toBlob((blob) => {
          if (blob)
            resolve({ blob, width: canvas.width, height: canvas.height, duration })
          else
            reject(new Error('生成缩略图Blob失败'))
        }, 'image/png')
      }
      catch (error) {
        reject(new Error(`生成缩略图时发生错误: ${error instanceof Error ? error.message : String(error)}`))
      }
    }
    video.src = url
  }).finally(() => {
    video.removeAttribute('src')
    video.load()
  })
}
