import type { DisplaySize } from '@/core/chat/image-size'

/** The player takes at most this share of the window in each direction. */
export const PLAYER_WINDOW_SHARE = 0.6

/** Player size for a video of aspect `width / height`; the whole window in the narrow layout. */
export function videoPlayerSize(aspect: number, windowWidth: number, windowHeight: number, narrow: boolean): DisplaySize {
  if (narrow)
    return { width: windowWidth, height: windowHeight }
  const maxWidth = windowWidth * PLAYER_WINDOW_SHARE
  const maxHeight = windowHeight * PLAYER_WINDOW_SHARE
  const ratio = aspect > 0 && Number.isFinite(aspect) ? aspect : 16 / 9
  const width = Math.min(maxWidth, maxHeight * ratio)
  return { width: Math.round(width), height: Math.round(width / ratio) }
}

/** Top-left corner that keeps a box of `size` inside the window. */
export function keepInside(x: number, y: number, size: DisplaySize, windowWidth: number, windowHeight: number): { x: number, y: number } {
  return {
    x: Math.min(Math.max(x, 0), Math.max(windowWidth - size.width, 0)),
    y: Math.min(Math.max(y, 0), Math.max(windowHeight - size.height, 0)),
  }
}
