import { beforeEach, describe, expect, it, vi } from 'vitest'
import { playSounder, stopVoice, toggleVoice } from './voice-player'

class FakeAudio extends EventTarget {
  static made: FakeAudio[] = []
  static refuse = false
  currentTime = 0
  paused = true
  constructor(readonly src: string) {
    super()
    FakeAudio.made.push(this)
  }

  play(): Promise<void> {
    if (FakeAudio.refuse)
      return Promise.reject(new Error('NotAllowedError'))
    this.paused = false
    return Promise.resolve()
  }

  pause(): void {
    this.paused = true
    this.dispatchEvent(new Event('pause'))
  }

  at(second: number): void {
    this.currentTime = second
    this.dispatchEvent(new Event('timeupdate'))
  }
}

describe('the shared voice player', () => {
  beforeEach(() => {
    vi.stubGlobal('Audio', FakeAudio)
    FakeAudio.made = []
    FakeAudio.refuse = false
    stopVoice()
  })

  it('loads, plays and counts whole seconds', () => {
    toggleVoice('a.webm', 'http://oss/a.webm', 5)
    const [audio] = FakeAudio.made
    expect(audio.src).toBe('http://oss/a.webm')
    expect(playSounder.state).toBe('loading')
    audio.dispatchEvent(new Event('loadeddata'))
    expect(playSounder.state).toBe('play')
    audio.at(1.4)
    audio.at(2.9)
    expect(playSounder.currentSecond).toBe(2)
  })

  it('stops and rewinds when the playing message is clicked again', () => {
    toggleVoice('a.webm', 'http://oss/a.webm', 5)
    const [audio] = FakeAudio.made
    audio.at(3)
    toggleVoice('a.webm', 'http://oss/a.webm', 5)
    expect([playSounder.state, playSounder.currentSecond, audio.paused, audio.currentTime]).toEqual(['stop', 0, true, 0])
    expect(FakeAudio.made).toHaveLength(1)
  })

  it('stops the current message before another one starts', () => {
    toggleVoice('a.webm', 'http://oss/a.webm', 5)
    toggleVoice('b.webm', 'http://oss/b.webm', 9)
    const [first, second] = FakeAudio.made
    expect(first.paused).toBe(true)
    expect([playSounder.url, playSounder.duration, playSounder.audio]).toEqual(['b.webm', 9, second])
  })

  it('returns to stop at the end, and ignores events of a player it left', () => {
    toggleVoice('a.webm', 'http://oss/a.webm', 5)
    toggleVoice('b.webm', 'http://oss/b.webm', 9)
    const [first, second] = FakeAudio.made
    first.dispatchEvent(new Event('ended'))
    expect(playSounder.state).toBe('loading')
    second.dispatchEvent(new Event('ended'))
    expect(playSounder.state).toBe('stop')
  })

  it('leaves the control stopped when playback is refused', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    FakeAudio.refuse = true
    toggleVoice('a.webm', 'http://oss/a.webm', 5)
    await vi.waitFor(() => expect(playSounder.state).toBe('stop'))
  })
})
