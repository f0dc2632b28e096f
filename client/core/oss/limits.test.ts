import { describe, expect, it } from 'vitest'
import { sizeRefusal } from './limits'

describe('sizeRefusal', () => {
  it.each([
    ['within both limits', 2048, { maxSize: 4096, minSize: 1024 }, undefined],
    ['at the largest size', 4096, { maxSize: 4096 }, undefined],
    ['one byte too large', 4097, { maxSize: 4096 }, '文件大小不能超过4.00 KB'],
    ['too large for 3 MiB', 3 * 1024 * 1024 + 1, { maxSize: 3 * 1024 * 1024 }, '文件大小不能超过3.00 MB'],
    ['too small', 100, { minSize: 1024 }, '文件大小不能小于1.00 KB'],
    ['no limits', 10 ** 9, {}, undefined],
  ])('%s', (_case, size, limits, text) => {
    expect(sizeRefusal(size, limits)).toBe(text)
  })
})
