/** What a connection sends; Pongs answer the peer's pings by themselves. */
export type WebSocketMessage
  = | { type: 'Text', data: string }
    | { type: 'Binary', data: number[] }
    | { type: 'Ping', data?: number[] }
    /** `data` null or absent closes with 1000 and no reason. */
    | { type: 'Close', data?: { code: number, reason: string } | null }

/**
 * What a connection receives, on the channel `websocket://<id>`, in the calling window only.
 * A connection ends with exactly one `Close` (closing handshake done) or one `Error`; an `Error`'s
 * text is "WebSocket protocol error: Connection reset without closing handshake" when the peer went
 * away without a closing handshake, else "WebSocket protocol error: …" (invalid frames, a close with
 * code 1002, socket failures). The peer's pings are answered by the host and not reported.
 */
export type WebSocketEvent
  = | { type: 'Text', data: string }
    | { type: 'Binary', data: number[] }
    | { type: 'Pong', data: number[] }
    | { type: 'Close', data: { code: number, reason: string } }
    | { type: 'Error', data: string }

/** Each chunk of an `upload|download`, on its `progressChannel`: the chunk's bytes and the expected total (0 when unknown). */
export interface DownloadProgress { id: number, progress: number, total: number }

/** What `updater|check` offers; `rid` names it in the other updater commands. */
export interface UpdateOffer {
  rid: number
  available: true
  currentVersion: string
  version: string
  /** RFC 3339, null when the feed gives none. */
  date: string | null
  body: string
  rawJson: Record<string, unknown>
}

/** Update download events on the caller's `progressChannel`, in this order. */
export type UpdateDownloadEvent
  = | { event: 'Started', data: { contentLength: number | null } }
    | { event: 'Progress', data: { chunkLength: number } }
    | { event: 'Finished' }

/** Native WebSocket, file download and self-update. Failures reject with a text saying why. */
export interface NetworkCommands {
  /** Resolves with the connection id once open; rejects when no connection opens. */
  'websocket|connect': { args: { url: string, headers?: Record<string, string> }, result: number }
  'websocket|send': { args: { id: number, message: WebSocketMessage }, result: null }

  /**
   * Streams `url` into `path` (replacing it), reporting `DownloadProgress` on `progressChannel`.
   * A failure rejects and leaves the partial file; an HTTP error answer writes nothing.
   */
  'upload|download': {
    args: { id: number, url: string, path: string, headers?: Record<string, string>, progressChannel?: string }
    result: null
  }

  /** Asks the release feed; null when the running version is the newest. */
  'updater|check': { args: { headers?: Record<string, string> } | undefined, result: UpdateOffer | null }
  /** Fetches the package and keeps it in the host until install. */
  'updater|download': {
    args: { rid: number, progressChannel?: string, headers?: Record<string, string> }
    result: null
  }
  /**
   * Verifies the package's signature with the configured key, replaces the program and starts it
   * again; rejects with "Update.install called before Update.download" before a download, and
   * leaves the program as it was when the signature does not match.
   */
  'updater|install': { args: { rid: number }, result: null }
  'updater|download_and_install': {
    args: { rid: number, progressChannel?: string, headers?: Record<string, string> }
    result: null
  }
}

/** Frames of every open connection, by channel. */
export interface NetworkEvents {
  [channel: `websocket://${number}`]: WebSocketEvent
}
