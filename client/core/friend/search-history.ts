/** Search words kept, newest first. */
export const SEARCH_HISTORY_MAX = 6

/** The word goes to the front unless already listed; the oldest drops beyond the limit. */
export function rememberWord(history: readonly string[], word: string): string[] {
  if (history.includes(word))
    return [...history]
  return [word, ...history].slice(0, SEARCH_HISTORY_MAX)
}

export function forgetWord(history: readonly string[], word: string): string[] {
  return history.filter(entry => entry !== word)
}
