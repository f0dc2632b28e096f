import { describe, expect, it } from 'vitest'
import { imageDisplaySize } from './image-size'

describe('image display size', () => {
  it.each([
    ['unknown width', 0, 100, undefined],
    ['unknown height', 100, undefined, undefined],
    ['tiny, scaled up by the cap of 4', 60, 40, { width: 240, height: 160 }],
    ['one pixel, raised to the minimum', 1, 1, { width: 40, height: 40 }],
    ['small square, up to the box', 80, 80, { width: 280, height: 280 }],
    ['wide strip, height raised to the minimum', 1000, 10, { width: 280, height: 40 }],
    ['wide, fitted to the box width', 1000, 500, { width: 280, height: 140 }],
    ['tall, fitted to the box height', 500, 1000, { width: 140, height: 280 }],
    ['medium, kept as it is', 200, 100, { width: 200, height: 100 }],
    ['square, fitted', 600, 600, { width: 280, height: 280 }],
  ])('%s', (_, width, height, expected) => {
    expect(imageDisplaySize(width, height)).toEqual(expected)
  })
})
