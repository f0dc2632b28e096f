import { beforeEach, describe, expect, it } from 'vitest'
import { clearWebStorage, formatBytes, quotaText, webStorageUsage } from './storage-usage'

describe('byte sizes', () => {
  it.each([
    [0, '0 B'],
    [-5, '0 B'],
    [1, '1 B'],
    [1023, '1023 B'],
    [1024, '1 KB'],
    [1536, '1.5 KB'],
    [1024 * 1024 - 1, '1024 KB'],
    [10 * 1024 * 1024, '10 MB'],
    [1.234 * 1024 * 1024, '1.23 MB'],
    [3 * 1024 ** 3, '3 GB'],
    [5 * 1024 ** 4, '5120 GB'],
  ])('%d bytes is "%s"', (bytes, text) => {
    expect(formatBytes(bytes)).toBe(text)
  })

  it('shows the quota in rounded megabytes', () => {
    expect(quotaText({ usage: 1.6 * 1024 * 1024, quota: 2048 * 1024 * 1024 })).toBe('2MB / 2048MB')
  })
})

describe('web storage', () => {
  beforeEach(() => localStorage.clear())

  it('counts two bytes per character of keys and values, and clearing answers the count before', () => {
    localStorage.setItem('ab', 'cde')
    localStorage.setItem('user:token', '岚讯')
    expect(webStorageUsage(localStorage)).toEqual({ size: (5 + 12) * 2, count: 2 })
    expect(clearWebStorage(localStorage)).toBe(2)
    expect(webStorageUsage(localStorage)).toEqual({ size: 0, count: 0 })
  })
})
