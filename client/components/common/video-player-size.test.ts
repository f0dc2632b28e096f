import { describe, expect, it } from 'vitest'
import { keepInside, videoPlayerSize } from './video-player-size'

describe('video player size', () => {
  it.each([
    ['wide video, bound by width', 16 / 9, 1000, 1000, false, { width: 600, height: 338 }],
    ['tall video, bound by height', 9 / 16, 1000, 1000, false, { width: 338, height: 600 }],
    ['square in a wide window', 1, 2000, 1000, false, { width: 600, height: 600 }],
    ['unknown aspect plays as 16:9', 0, 1000, 1000, false, { width: 600, height: 338 }],
    ['narrow layout fills the window', 1, 400, 800, true, { width: 400, height: 800 }],
  ])('%s', (_, aspect, width, height, narrow, expected) => {
    expect(videoPlayerSize(aspect, width, height, narrow)).toEqual(expected)
  })

  it.each([
    [-50, 20, { x: 0, y: 20 }],
    [900, 900, { x: 600, y: 700 }],
    [100, 100, { x: 100, y: 100 }],
  ])('dragging to (%s, %s) stays inside at %o', (x, y, expected) => {
    expect(keepInside(x, y, { width: 400, height: 300 }, 1000, 1000)).toEqual(expected)
  })
})
