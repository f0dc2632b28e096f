import { describe, expect, it } from 'vitest'
import { compressionQuality } from './quality'

const MiB = 1024 * 1024

describe('compressionQuality', () => {
  it.each([
    ['no limit', 3 * MiB, undefined, 0.6],
    ['well under the limit', 1 * MiB, 2 * MiB, 0.8],
    ['at 80 % of the limit', 0.8 * MiB, 1 * MiB, 0.8],
    ['at 90 % of the limit', 0.9 * MiB, 1 * MiB, 0.6],
    ['at the limit', 3 * MiB, 3 * MiB, 0.4],
    ['a quarter over', 1.25 * MiB, 1 * MiB, 0.3],
    ['half over', 1.5 * MiB, 1 * MiB, 0.2],
    ['more than half over', 1.6 * MiB, 1 * MiB, 0.1],
    ['twice the limit', 2 * MiB, 1 * MiB, 0.1],
  ])('%s', (_case, size, max, quality) => {
    expect(compressionQuality(size, max)).toBeCloseTo(quality, 10)
  })
})
