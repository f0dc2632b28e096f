import { describe, expect, it } from 'vitest'
import { popupPosition } from './placement'

// A 1920 × 1080 screen (logical), the popup 240 × 300 logical: the results must not depend on the scale.
// A 40-pixel bar at the top or bottom, or a 60-pixel one on the left.
const horizontalBar = { width: 1920, height: 1080, availWidth: 1920, availHeight: 1040 }
const leftBar = { width: 1920, height: 1080, availWidth: 1860, availHeight: 1080 }

describe('popup placement beside the tray icon', () => {
  it.each([1, 1.5, 2])('at scale %s every case lands on the same logical spot', (scale) => {
    const place = (platform: 'windows' | 'linux' | 'macos', cursor: [number, number], screen = horizontalBar) =>
      popupPosition({ platform, px: cursor[0] * scale, py: cursor[1] * scale, scale, screen, height: 300 * scale })

    expect.soft(place('windows', [1000, 800]), 'centred above the cursor').toEqual({ x: 880, y: 500 })
    expect.soft(place('windows', [1000, 1060]), 'above the bar when the cursor is on it').toEqual({ x: 880, y: 740 })
    expect.soft(place('linux', [1000, 1060]), 'Linux trays are placed alike').toEqual({ x: 880, y: 740 })
    expect.soft(place('windows', [30, 500], leftBar), 'taskbar on the left').toEqual({ x: 60, y: 350 })
    expect.soft(place('windows', [1000, 20]), 'taskbar at the top').toEqual({ x: 880, y: 40 })
    expect.soft(place('windows', [1900, 1060]), 'cursor at the right edge').toEqual({ x: 1680, y: 740 })
    expect.soft(place('linux', [1900, 20]), 'top right corner, bar at the top').toEqual({ x: 1680, y: 40 })
    expect.soft(place('macos', [1000, 12]), 'below the menu bar').toEqual({ x: 880, y: 12 })
  })
})
