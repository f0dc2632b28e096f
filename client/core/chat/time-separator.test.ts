import type { ChatMessage } from './types'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { timeSeparatorLabel } from './time-separator'

const NOW = new Date(2026, 5, 15, 18, 30).getTime()
const at = (sendTime: number) => ({ message: { sendTime } }) as ChatMessage

beforeEach(() => {
  vi.useFakeTimers()
  vi.setSystemTime(NOW)
})
afterEach(() => vi.useRealTimers())

describe('time separators', () => {
  it.each([
    ['first record', at(NOW), undefined, ''],
    ['exactly five minutes apart', at(NOW), at(NOW - 300_000), ''],
    ['just over five minutes', at(NOW), at(NOW - 300_001), '今天 18:30'],
    ['yesterday', at(new Date(2026, 5, 14, 7, 5).getTime()), at(0), '昨天 07:05'],
    ['two days ago', at(new Date(2026, 5, 13, 23, 59).getTime()), at(0), '前天 23:59'],
    ['older, in full', at(new Date(2025, 0, 2, 3, 4).getTime()), at(0), '2025年01月02日 03:04'],
  ])('%s', (_, record, previous, label) => {
    expect(timeSeparatorLabel(record, previous)).toBe(label)
  })
})
