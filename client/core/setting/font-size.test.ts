import { describe, expect, it } from 'vitest'
import { clampFontSize } from './font-size'

describe('font size', () => {
  it.each([
    [9, 10],
    [10, 10],
    [16, 16],
    [24, 24],
    [25, 24],
    [17.6, 18],
    [Number.NaN, 16],
    [null, 16],
  ])('%s becomes %s', (typed, size) => {
    expect(clampFontSize(typed)).toBe(size)
  })
})
