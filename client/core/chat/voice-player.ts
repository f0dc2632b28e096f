import { reactive } from 'vue'

export type VoiceState = 'stop' | 'loading' | 'play' | 'pause'

export interface VoicePlayer {
  url: string
  state: VoiceState
  currentSecond: number
  duration: number
  audio?: HTMLAudioElement
}

/** The one voice message that plays; starting another stops it first. */
export const playSounder = reactive<VoicePlayer>({ url: '', state: 'stop', currentSecond: 0, duration: 0 })

/** Stops and rewinds whatever voice plays (also when its room is left). */
export function stopVoice(): void {
  const audio = playSounder.audio
  playSounder.audio = undefined
  playSounder.state = 'stop'
  playSounder.currentSecond = 0
  if (audio) {
    audio.pause()
    audio.currentTime = 0
  }
}

function startVoice(url: string, source: string, duration: number): void {
  const audio = new Audio(source)
  Object.assign(playSounder, { url, state: 'loading', currentSecond: 0, duration, audio })
  const isCurrent = () => playSounder.audio === audio
  audio.addEventListener('loadeddata', () => {
    if (isCurrent())
      playSounder.state = 'play'
  })
  audio.addEventListener('timeupdate', () => {
    const second = Math.floor(audio.currentTime)
    if (isCurrent() && second !== playSounder.currentSecond)
      playSounder.currentSecond = second
  })
  for (const end of ['ended', 'pause'])
    audio.addEventListener(end, () => isCurrent() && stopVoice())
  audio.play().catch((error: unknown) => {
    // A voice that cannot play leaves the control as it was.
    if (isCurrent()) {
      playSounder.audio = undefined
      playSounder.state = 'stop'
    }
    console.warn('voice playback failed:', error)
  })
}

/** A click on a voice message: stops it when it is the one playing, else plays it from `source`. */
export function toggleVoice(url: string, source: string, duration: number): void {
  const playingThis = playSounder.url === url && playSounder.state !== 'stop'
  stopVoice()
  if (!playingThis)
    startVoice(url, source, duration)
}
