export const ZOOM_STEP = 1.2
export const MIN_SCALE = 0.1
export const MAX_SCALE = 20
export const MAX_PINCH_SCALE = 10

// Wheel deltas in lines and pages, as pixels.
const LINE_PIXELS = 40
const PAGE_PIXELS = 800
// Trackpads send many small deltas; they get a slightly stronger factor.
const SMALL_DELTA_FACTOR = 0.0025
const LARGE_DELTA_FACTOR = 0.002

function clamp(value: number, min: number, max: number): number {
  return Math.min(max, Math.max(min, value))
}

/** One zoom step in (+1) or out (-1). */
export function stepZoom(scale: number, direction: 1 | -1): number {
  return clamp(direction > 0 ? scale * ZOOM_STEP : scale / ZOOM_STEP, MIN_SCALE, MAX_SCALE)
}

/** Scale after a wheel turn of `deltaY` in the event's `deltaMode` (0 pixels, 1 lines, 2 pages). */
export function wheelZoom(scale: number, deltaY: number, deltaMode: number): number {
  const pixels = deltaY * (deltaMode === 1 ? LINE_PIXELS : deltaMode === 2 ? PAGE_PIXELS : 1)
  const factor = Math.abs(pixels) < LINE_PIXELS ? SMALL_DELTA_FACTOR : LARGE_DELTA_FACTOR
  return clamp(scale * Math.exp(-pixels * factor), MIN_SCALE, MAX_SCALE)
}

/** Scale while two fingers move from `startDistance` apart to `distance` apart. */
export function pinchZoom(startScale: number, startDistance: number, distance: number): number {
  return clamp(startScale * distance / startDistance, MIN_SCALE, MAX_PINCH_SCALE)
}

export type ViewerAction = 'previous' | 'next' | 'zoomIn' | 'zoomOut' | 'rotateRight' | 'rotateLeft' | 'reset' | 'save' | 'close'

/** What a key press asks of the viewer; nothing for other keys. */
export function viewerKeyAction(event: Pick<KeyboardEvent, 'key' | 'ctrlKey' | 'metaKey'>): ViewerAction | undefined {
  if ((event.ctrlKey || event.metaKey) && event.key.toLowerCase() === 's')
    return 'save'
  const byKey: Record<string, ViewerAction> = {
    'ArrowLeft': 'previous',
    'ArrowRight': 'next',
    '+': 'zoomIn',
    '-': 'zoomOut',
    'r': 'rotateRight',
    'R': 'rotateLeft',
    '0': 'reset',
    'Escape': 'close',
  }
  return byKey[event.key]
}

/** The keys as the shortcut card lists them. */
export const VIEWER_SHORTCUTS: ReadonlyArray<[string, string]> = [
  ['←', '上一张'],
  ['→', '下一张'],
  ['+', '放大'],
  ['-', '缩小'],
  ['r', '顺时针旋转'],
  ['R', '逆时针旋转'],
  ['0', '重置'],
  ['Ctrl+S', '保存图片'],
  ['Esc', '关闭'],
]
