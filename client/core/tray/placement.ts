import type { AppPlatform } from '@/core/setting/platform-state'

/** The popup's logical width; its physical width follows the scale factor. */
export const POPUP_WIDTH = 240
export const POPUP_HEIGHT = 300

export interface ScreenSizes {
  width: number
  height: number
  availWidth: number
  availHeight: number
}

export interface PlacementInput {
  platform: AppPlatform
  /** Cursor over the tray icon, physical pixels. */
  px: number
  py: number
  scale: number
  screen: ScreenSizes
  /** The popup's inner height, physical pixels. */
  height: number
}

/**
 * Where the popup goes beside the tray icon, in logical pixels. Windows and Linux trays sit on any
 * screen edge, so both keep the popup inside the usable screen; macOS' menu bar is always on top.
 * Every offset is in physical pixels, the popup's own width included, and converted once at the end.
 */
export function popupPosition({ platform, px, py, scale, screen, height: h }: PlacementInput): { x: number, y: number } {
  const width = POPUP_WIDTH * scale
  const half = width / 2
  let x = px - half
  let y = py
  if (platform !== 'macos') {
    const cx = (screen.width - screen.availWidth) * scale
    const cy = (screen.height - screen.availHeight) * scale
    const usableWidth = screen.availWidth * scale
    const usableHeight = screen.availHeight * scale
    y = py - h
    if (x < 0) {
      x = cx
      y = py - h / 2
    }
    if (y < 0) {
      x = px - half
      y = cy
    }
    if (x + width > usableWidth) {
      x = usableWidth - width
      y = py - h / 2
    }
    if (y + h > usableHeight)
      y = usableHeight - h
    // A tray in the top corner would otherwise push the popup's upper half off the screen.
    y = Math.max(y, cy)
  }
  return { x: x / scale, y: y / scale }
}
