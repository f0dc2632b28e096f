import { DEFAULT_RTC_CALL_BELL_URL } from './setting-page'

const WEB_ADDRESS = /^https?:\/\/[^\s/$.?#]\S*$/i

/** What the ring-tone prompt's answer does: turn the tone off, refuse it, or take it. */
export type RingToneAnswer
  = | { kind: 'off' }
    | { kind: 'invalid' }
    | { kind: 'set', url: string }

export function readRingToneAnswer(input: string): RingToneAnswer {
  const url = input.trim()
  if (!url)
    return { kind: 'off' }
  if (url !== DEFAULT_RTC_CALL_BELL_URL && !WEB_ADDRESS.test(url))
    return { kind: 'invalid' }
  return { kind: 'set', url }
}
