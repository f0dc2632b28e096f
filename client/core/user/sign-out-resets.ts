/** Stores whose state belongs to one signed-in user register how they are emptied on sign-out. */
const resets = new Set<() => void>()

export function onSignOutReset(reset: () => void): () => void {
  resets.add(reset)
  return () => resets.delete(reset)
}

export function runSignOutResets(): void {
  for (const reset of resets) {
    try {
      reset()
    }
    catch (error) {
      console.error('reset on sign-out failed:', error)
    }
  }
}
