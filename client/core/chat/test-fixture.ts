// Shared set-up of the chat tests (imported by tests only).
import { useUserStore } from '@/core/user/store'
import { useChatStore } from './store'

export const ok = <T>(data: T) => ({ code: 20000, message: '', data })

/** A reply that arrives when the test says so. */
export function deferred<T>() {
  let resolve!: (value: T) => void
  let reject!: (error: Error) => void
  const promise = new Promise<T>((done, fail) => {
    resolve = done
    reject = fail
  })
  return { promise, resolve, reject }
}

/** The chat store of a signed-in user with id `userId`. */
export function signedInChatStore(userId: string) {
  const user = useUserStore()
  user.token = 'tok'
  user.userInfo = { ...user.userInfo, id: userId }
  return useChatStore()
}
