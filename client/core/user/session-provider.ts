import { provideSession } from '../http/session'
import { useUserStore } from './store'

/** Lets the HTTP layer read and renew this document's session and sign it out on token failures. */
export function provideUserSession(): void {
  const user = useUserStore()
  provideSession({
    token: () => (user.isLogin ? user.getTokenFn : ''),
    renew: (token) => {
      user.token = token
    },
    signOut: () => user.clearUserStore(),
  })
}
