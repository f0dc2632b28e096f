/** What the HTTP layer needs of the signed-in session; the session store provides it at boot. */
export interface SessionProvider {
  /** The token sent as `Authorization`; empty while signed out. */
  token: () => string
  /** The service handed out a renewed token. */
  renew: (token: string) => void
  /** Forgets the session after a token failure. */
  signOut: () => void
}

const signedOut: SessionProvider = { token: () => '', renew: () => {}, signOut: () => {} }

let provider: SessionProvider = signedOut

export function provideSession(session: SessionProvider): void {
  provider = session
}

export function currentSession(): SessionProvider {
  return provider
}
