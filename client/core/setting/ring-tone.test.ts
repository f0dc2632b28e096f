import { describe, expect, it } from 'vitest'
import { readRingToneAnswer } from './ring-tone'

describe('ring-tone prompt', () => {
  it.each([
    ['', { kind: 'off' }],
    ['   ', { kind: 'off' }],
    ['/sound/bell.mp3', { kind: 'set', url: '/sound/bell.mp3' }],
    ['  https://cdn.example.com/ring.mp3  ', { kind: 'set', url: 'https://cdn.example.com/ring.mp3' }],
    ['http://127.0.0.1:9527/oss/ring.mp3', { kind: 'set', url: 'http://127.0.0.1:9527/oss/ring.mp3' }],
    ['ftp://example.com/ring.mp3', { kind: 'invalid' }],
    ['/sound/other.mp3', { kind: 'invalid' }],
    ['https://', { kind: 'invalid' }],
    ['https:///ring.mp3', { kind: 'invalid' }],
    ['https://.example.com', { kind: 'invalid' }],
    ['https://exa mple.com/ring.mp3', { kind: 'invalid' }],
    ['javascript:alert(1)', { kind: 'invalid' }],
    ['example.com/ring.mp3', { kind: 'invalid' }],
  ])('%j → %j', (input, answer) => {
    expect(readRingToneAnswer(input)).toEqual(answer)
  })
})
