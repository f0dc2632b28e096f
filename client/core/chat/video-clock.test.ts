import { expect, it } from 'vitest'
import { formatVideoClock } from './video-clock'

it.each([
  [undefined, '00:00'],
  [0, '00:00'],
  [9, '00:09'],
  [65, '01:05'],
  [12.7, '00:12'],
  [3600, '60:00'],
])('a video of %s s is labelled %s', (seconds, label) => {
  expect(formatVideoClock(seconds)).toBe(label)
})
