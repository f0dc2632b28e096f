/** Payload of the `video-ready` bus event. */
export interface VideoReadyEvent {
  type: 'play' | 'play-dbsound' | 'pause' | 'ended'
  payload?: {
    url: string
    cover?: string
    width?: number
    height?: number
    duration?: number
    /** Pointer position the player grows from. */
    x?: number
    y?: number
  }
}
