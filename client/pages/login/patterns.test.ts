import { describe, expect, it } from 'vitest'
import { EMAIL_PATTERN, PHONE_PATTERN, SHORT_EMAIL_PATTERN } from './patterns'

describe('address patterns', () => {
  it.each([
    ['alice@demo.lumivale', true, true],
    ['Alice.Smith+tag@Example.COM', true, true],
    ['"quoted name"@example.com', false, true],
    ['user@[192.168.0.1]', false, true],
    ['a..b@example.com', true, false],
    ['no-at-sign.example.com', false, false],
    ['user@example.c', false, false],
    ['user@-example', false, false],
  ])('%s: before sending %s, in the form %s', (address, short, long) => {
    expect(SHORT_EMAIL_PATTERN.test(address)).toBe(short)
    expect(EMAIL_PATTERN.test(address)).toBe(long)
  })

  it.each([
    ['13812345678', true],
    ['+8613812345678', true],
    ['008619912345678', true],
    ['12812345678', false],
    ['1381234567', false],
    ['861381234567', false],
  ])('phone %s → %s', (phone, valid) => {
    expect(PHONE_PATTERN.test(phone)).toBe(valid)
  })
})
