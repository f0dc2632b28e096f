/** Pictures and video covers are drawn inside this box, and never smaller than the minimum. */
export const DISPLAY_BOX = 280
export const DISPLAY_MIN = 40
const MAX_UPSCALE = 4

export interface DisplaySize {
  width: number
  height: number
}

/** Size to draw a picture of the given pixel size at; nothing when either side is unknown. */
export function imageDisplaySize(width?: number, height?: number): DisplaySize | undefined {
  if (!width || !height)
    return undefined
  let shown: DisplaySize
  if (width <= DISPLAY_MIN * 2 && height <= DISPLAY_MIN * 2) {
    // Tiny pictures are scaled up, at most four times.
    const scale = Math.min(DISPLAY_BOX / width, DISPLAY_BOX / height, MAX_UPSCALE)
    shown = { width: width * scale, height: height * scale }
  }
  else {
    const ratio = width / height
    shown = ratio > 1
      ? { width: Math.min(width, DISPLAY_BOX), height: Math.min(width, DISPLAY_BOX) / ratio }
      : { width: Math.min(height, DISPLAY_BOX) * ratio, height: Math.min(height, DISPLAY_BOX) }
  }
  return {
    width: Math.round(Math.max(shown.width, DISPLAY_MIN)),
    height: Math.round(Math.max(shown.height, DISPLAY_MIN)),
  }
}
