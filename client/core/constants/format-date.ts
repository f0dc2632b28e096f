import type { ConfigType, Dayjs } from 'dayjs'
import dayjs from 'dayjs'

/** A date, milliseconds since the epoch or a date text. */
export type DateInput = Exclude<ConfigType, null | undefined>

/** Whole local calendar days from today to the given day: 0 today, -1 yesterday, 1 tomorrow. */
function calendarDaysFromToday(date: Dayjs): number {
  return date.startOf('day').diff(dayjs().startOf('day'), 'day')
}

const recentDayPrefixes: Readonly<Record<number, string>> = { 0: '今天', [-1]: '昨天', [-2]: '前天' }

/** "今天 09:05", "昨天 …", "前天 …" for the last three days, else `fallback`. */
function formatRecentDay(input: DateInput, fallback: (date: Dayjs) => string): string {
  const date = dayjs(input)
  if (!date.isValid())
    return ''
  const prefix = recentDayPrefixes[calendarDaysFromToday(date)]
  return prefix ? `${prefix} ${date.format('HH:mm')}` : fallback(date)
}

/** Conversation-list time: recent days by name, then "MM-DD" within this year, else "YYYY-MM-DD". */
export function formatContactDate(input: DateInput): string {
  return formatRecentDay(input, date =>
    date.format(date.year() === dayjs().year() ? 'MM-DD' : 'YYYY-MM-DD'))
}

/** Like the contact date, but older days in full: "YYYY年MM月DD日 HH:mm". */
export function formatFriendlyDate(input: DateInput): string {
  return formatRecentDay(input, date => date.format('YYYY年MM月DD日 HH:mm'))
}

/** Release dates: days ahead until release, or how long ago in days, weeks, months or years. */
export function formatVersionDate(input: DateInput): string {
  const date = dayjs(input)
  if (!date.isValid())
    return ''
  const days = calendarDaysFromToday(date)
  if (days === 1)
    return '明天发布'
  if (days > 1)
    return days <= 7 ? `${days}天后发布` : `${date.format('YYYY-MM-DD')} 发布`
  const ago = -days
  if (ago === 0)
    return '今天'
  if (ago === 1)
    return '昨天'
  if (ago <= 7)
    return `${ago}天前`
  if (ago <= 30)
    return `${Math.floor(ago / 7)}周前`
  if (ago <= 365)
    return `${Math.floor(ago / 30)}个月前`
  return `${Math.floor(ago / 365)}年前`
}
