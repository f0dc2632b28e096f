import { describe, expect, it } from 'vitest'
import { pinchZoom, stepZoom, viewerKeyAction, wheelZoom } from './image-viewer-zoom'

describe('image viewer zoom', () => {
  it.each([
    [1, 1, 1.2],
    [1, -1, 1 / 1.2],
    [19, 1, 20],
    [0.11, -1, 0.1],
  ])('a step from %s in direction %s gives %s', (scale, direction, expected) => {
    expect(stepZoom(scale, direction as 1 | -1)).toBeCloseTo(expected)
  })

  it.each([
    ['small pixel delta (trackpad)', -10, 0, Math.exp(10 * 0.0025)],
    ['large pixel delta', 100, 0, Math.exp(-100 * 0.002)],
    ['one line counts 40 pixels', -1, 1, Math.exp(40 * 0.002)],
    ['one page counts 800 pixels', 1, 2, Math.exp(-800 * 0.002)],
  ])('wheel: %s', (_, deltaY, deltaMode, expected) => {
    expect(wheelZoom(1, deltaY, deltaMode)).toBeCloseTo(expected)
  })

  it.each([
    [1, 100, 300, 3],
    [2, 100, 1000, 10],
    [1, 100, 1, 0.1],
  ])('pinch from %s over %s to %s px gives %s', (scale, from, to, expected) => {
    expect(pinchZoom(scale, from, to)).toBeCloseTo(expected)
  })

  it.each([
    [{ key: 'ArrowLeft' }, 'previous'],
    [{ key: 'ArrowRight' }, 'next'],
    [{ key: '+' }, 'zoomIn'],
    [{ key: '-' }, 'zoomOut'],
    [{ key: 'r' }, 'rotateRight'],
    [{ key: 'R' }, 'rotateLeft'],
    [{ key: '0' }, 'reset'],
    [{ key: 's', ctrlKey: true }, 'save'],
    [{ key: 'S', ctrlKey: true }, 'save'],
    [{ key: 'Escape' }, 'close'],
    [{ key: 's' }, undefined],
    [{ key: 'x' }, undefined],
  ])('key %o asks for %s', (event, action) => {
    expect(viewerKeyAction({ ctrlKey: false, metaKey: false, ...event })).toBe(action)
  })
})
