import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { formatContactDate, formatFriendlyDate, formatVersionDate } from './format-date'

// Local-time dates, so the cases hold in any time zone.
const at = (year: number, month: number, day: number, hour = 12, minute = 0) => new Date(year, month - 1, day, hour, minute)
const newYearsDay = at(2025, 1, 1, 10, 0)
const newYearsEve = at(2025, 12, 31, 22, 0)

function fixNow(now: Date) {
  vi.useFakeTimers()
  vi.setSystemTime(now)
}

afterEach(() => {
  vi.useRealTimers()
})

describe('formatContactDate and formatFriendlyDate', () => {
  it.each([
    ['start of today', newYearsDay, at(2025, 1, 1, 0, 0), '今天 00:00', '今天 00:00'],
    ['later today', newYearsDay, at(2025, 1, 1, 23, 59), '今天 23:59', '今天 23:59'],
    ['yesterday, across the year boundary', newYearsDay, at(2024, 12, 31, 23, 59), '昨天 23:59', '昨天 23:59'],
    ['the day before', newYearsDay, at(2024, 12, 30, 8, 5), '前天 08:05', '前天 08:05'],
    ['three days back, last year', newYearsDay, at(2024, 12, 29, 7, 3), '2024-12-29', '2024年12月29日 07:03'],
    ['tomorrow', newYearsDay, at(2025, 1, 2, 9, 0), '01-02', '2025年01月02日 09:00'],
    ['earlier this year', newYearsEve, at(2025, 12, 28, 18, 30), '12-28', '2025年12月28日 18:30'],
    ['first day of this year', newYearsEve, at(2025, 1, 1, 0, 0), '01-01', '2025年01月01日 00:00'],
    ['last day of last year', newYearsEve, at(2024, 12, 31, 23, 0), '2024-12-31', '2024年12月31日 23:00'],
  ])('%s', (_case, now, date, contact, friendly) => {
    fixNow(now)
    expect(formatContactDate(date)).toBe(contact)
    expect(formatFriendlyDate(date)).toBe(friendly)
  })

  it('accepts a date, milliseconds since the epoch and a date text alike', () => {
    fixNow(newYearsDay)
    const date = at(2024, 12, 31, 6, 7)
    expect([date, date.getTime(), '2024-12-31 06:07:00'].map(formatContactDate)).toEqual(Array.from({ length: 3 }, () => '昨天 06:07'))
  })

  it('gives nothing for a text that is not a date', () => {
    fixNow(newYearsDay)
    expect(formatContactDate('not a date')).toBe('')
    expect(formatFriendlyDate('not a date')).toBe('')
  })
})

describe('formatVersionDate', () => {
  beforeEach(() => fixNow(newYearsDay))

  const daysFromToday = (days: number, hour = 12) => new Date(2025, 0, 1 + days, hour)

  it.each([
    [1, '明天发布'],
    [2, '2天后发布'],
    [7, '7天后发布'],
    [8, '2025-01-09 发布'],
    [400, '2026-02-05 发布'],
    [0, '今天'],
    [-1, '昨天'],
    [-2, '2天前'],
    [-7, '7天前'],
    [-8, '1周前'],
    [-13, '1周前'],
    [-14, '2周前'],
    [-30, '4周前'],
    [-31, '1个月前'],
    [-59, '1个月前'],
    [-60, '2个月前'],
    [-365, '12个月前'],
    [-366, '1年前'],
    [-730, '2年前'],
  ])('%i days from today is "%s"', (days, text) => {
    expect(formatVersionDate(daysFromToday(days))).toBe(text)
  })

  it('counts calendar days, not 24-hour spans', () => {
    // 23:59 yesterday is only minutes ago, 00:01 tomorrow is only hours ahead.
    expect(formatVersionDate(daysFromToday(-1, 23))).toBe('昨天')
    expect(formatVersionDate(new Date(2025, 0, 2, 0, 1))).toBe('明天发布')
  })
})
