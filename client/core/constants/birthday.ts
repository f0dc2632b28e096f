import type { Dayjs } from 'dayjs'
import type { DateInput } from './format-date'
import dayjs from 'dayjs'

/** A birthday as records carry it: usually "YYYY-MM-DD", empty when the user has none. */
export type BirthdayInput = DateInput | null | undefined

const MAX_AGE = 200
const PLAIN_DATE = /^\d{4}-\d{2}-\d{2}$/

/** Each sign from its first day (month × 100 + day), latest first; early January is still 摩羯座. */
const starSignStarts: ReadonlyArray<readonly [number, string]> = [
  [1222, '摩羯座'],
  [1123, '射手座'],
  [1024, '天蝎座'],
  [923, '天秤座'],
  [823, '处女座'],
  [723, '狮子座'],
  [622, '巨蟹座'],
  [521, '双子座'],
  [420, '金牛座'],
  [321, '白羊座'],
  [219, '双鱼座'],
  [120, '水瓶座'],
]

/** Midnight of the birthday, or nothing for an empty or invalid date. */
function parseBirthday(input: BirthdayInput): Dayjs | undefined {
  if (input == null || input === '')
    return undefined
  const date = dayjs(input)
  if (!date.isValid())
    return undefined
  // dayjs rolls "2000-02-30" over into March; such a day is no birthday.
  if (typeof input === 'string' && PLAIN_DATE.test(input) && date.format('YYYY-MM-DD') !== input)
    return undefined
  return date.startOf('day')
}

/** Whole years lived; nothing for a future date or an age outside 0–200. */
export function birthdayAge(input: BirthdayInput, now: DateInput = new Date()): number | undefined {
  const birthday = parseBirthday(input)
  if (!birthday || birthday.isAfter(now))
    return undefined
  const age = dayjs(now).diff(birthday, 'year')
  return age <= MAX_AGE ? age : undefined
}

/** "{n}岁", or empty when the age cannot be told. */
export function formatAge(input: BirthdayInput, now: DateInput = new Date()): string {
  const age = birthdayAge(input, now)
  return age === undefined ? '' : `${age}岁`
}

/** The Western zodiac sign of the birthday's month and day, or empty. */
export function starSign(input: BirthdayInput): string {
  const birthday = parseBirthday(input)
  if (!birthday)
    return ''
  const monthDay = (birthday.month() + 1) * 100 + birthday.date()
  return starSignStarts.find(([start]) => monthDay >= start)?.[1] ?? '摩羯座'
}

/**
 * Whole days from now to the next birthday's midnight; once that midnight has passed, the count runs
 * to next year's. A 29 February birthday falls on 28 February in other years.
 */
export function daysToNextBirthday(input: BirthdayInput, now: DateInput = new Date()): number | undefined {
  const birthday = parseBirthday(input)
  if (!birthday)
    return undefined
  const today = dayjs(now)
  let next = birthday.year(today.year())
  if (today.isAfter(next))
    next = birthday.year(today.year() + 1)
  return next.diff(today, 'day')
}

/** "YYYY-MM-DD"; "不规范" for an invalid or future date; empty when there is no birthday. */
export function formatBirthday(input: BirthdayInput, now: DateInput = new Date()): string {
  if (input == null || input === '')
    return ''
  const birthday = parseBirthday(input)
  return birthday && !birthday.isAfter(now) ? birthday.format('YYYY-MM-DD') : '不规范'
}
