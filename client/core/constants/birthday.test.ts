import { describe, expect, it } from 'vitest'
import { daysToNextBirthday, formatAge, formatBirthday, starSign } from './birthday'

// Local-time dates, so the cases hold in any time zone.
const at = (year: number, month: number, day: number, hour = 0, minute = 0) => new Date(year, month - 1, day, hour, minute)
const morning = at(2026, 5, 3, 10)

describe('age, days to the next birthday and the shown birthday', () => {
  it.each([
    ['a week before the birthday', '2000-05-10', morning, '25岁', 6, '2000-05-10'],
    ['the day after the birthday', '2000-05-02', morning, '26岁', 363, '2000-05-02'],
    ['on the birthday, at its midnight', '2000-05-03', at(2026, 5, 3), '26岁', 0, '2000-05-03'],
    ['on the birthday, after midnight: next year', '2000-05-03', morning, '26岁', 364, '2000-05-03'],
    ['new year\'s eve before a new year\'s day birthday', '1990-01-01', at(2026, 12, 31, 12), '36岁', 0, '1990-01-01'],
    ['new year\'s day after it has begun', '1990-01-01', at(2027, 1, 1, 8), '37岁', 364, '1990-01-01'],
    ['leap day, the eve of 28 February in a common year', '2000-02-29', at(2026, 2, 27, 12), '25岁', 0, '2000-02-29'],
    ['leap day, celebrated on 28 February in a common year', '2000-02-29', at(2026, 2, 28, 12), '26岁', 364, '2000-02-29'],
    ['leap day, on 28 February of a leap year', '2000-02-29', at(2028, 2, 28, 12), '27岁', 0, '2000-02-29'],
    ['born today', '2026-05-03', morning, '0岁', 364, '2026-05-03'],
    ['a future date', '2026-05-04', morning, '', 0, '不规范'],
    ['older than 200 years', '1800-06-01', morning, '', 28, '1800-06-01'],
    ['milliseconds since the epoch', at(2000, 5, 10).getTime(), morning, '25岁', 6, '2000-05-10'],
  ])('%s', (_case, birthday, now, age, days, shown) => {
    expect(formatAge(birthday, now)).toBe(age)
    expect(daysToNextBirthday(birthday, now)).toBe(days)
    expect(formatBirthday(birthday, now)).toBe(shown)
  })

  it.each([
    ['no birthday', '', ''],
    ['null', null, ''],
    ['not a date', 'someday', '不规范'],
    ['a day the month does not have', '2001-02-29', '不规范'],
  ])('%s yields no age, star sign or countdown', (_case, birthday, shown) => {
    expect(formatAge(birthday, morning)).toBe('')
    expect(starSign(birthday)).toBe('')
    expect(daysToNextBirthday(birthday, morning)).toBeUndefined()
    expect(formatBirthday(birthday, morning)).toBe(shown)
  })
})

describe('star sign', () => {
  // The first and last day of every sign, Capricorn on both sides of the year boundary.
  it.each([
    ['01-01', '摩羯座'],
    ['01-19', '摩羯座'],
    ['01-20', '水瓶座'],
    ['02-18', '水瓶座'],
    ['02-19', '双鱼座'],
    ['02-29', '双鱼座'],
    ['03-20', '双鱼座'],
    ['03-21', '白羊座'],
    ['04-19', '白羊座'],
    ['04-20', '金牛座'],
    ['05-20', '金牛座'],
    ['05-21', '双子座'],
    ['06-21', '双子座'],
    ['06-22', '巨蟹座'],
    ['07-22', '巨蟹座'],
    ['07-23', '狮子座'],
    ['08-22', '狮子座'],
    ['08-23', '处女座'],
    ['09-22', '处女座'],
    ['09-23', '天秤座'],
    ['10-23', '天秤座'],
    ['10-24', '天蝎座'],
    ['11-22', '天蝎座'],
    ['11-23', '射手座'],
    ['12-21', '射手座'],
    ['12-22', '摩羯座'],
    ['12-31', '摩羯座'],
  ])('%s is %s', (monthDay, sign) => {
    expect(starSign(`2000-${monthDay}`)).toBe(sign)
  })
})
