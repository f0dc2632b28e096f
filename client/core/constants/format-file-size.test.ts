import { describe, expect, it } from 'vitest'
import { formatFileSize } from './format-file-size'

const KiB = 1024
const MiB = KiB * KiB
const GiB = MiB * KiB

describe('formatFileSize', () => {
  it.each([
    [0, '0 B'],
    [1023, '1023 B'],
    [KiB, '1.00 KB'],
    [1536, '1.50 KB'],
    // Just below a unit boundary stays in the smaller unit, even where rounding shows 1024.
    [MiB - 1, '1024.00 KB'],
    [MiB, '1.00 MB'],
    [20 * MiB, '20.00 MB'],
    [GiB - 1, '1024.00 MB'],
    [GiB, '1.00 GB'],
    [5 * KiB * GiB, '5120.00 GB'],
  ])('%i bytes is "%s"', (bytes, text) => {
    expect(formatFileSize(bytes)).toBe(text)
  })
})
