// A visible document shows a frame within a few refreshes; past this, waiting longer only delays.
const FRAME_DEADLINE_MS = 100

/**
 * Resolves once the document has shown the frame being prepared, so work queued after it does not
 * delay that frame; at once where no frame will come (a window still hidden).
 */
export function afterFirstFrame(): Promise<void> {
  if (document.visibilityState !== 'visible')
    return Promise.resolve()
  return new Promise((resolve) => {
    setTimeout(resolve, FRAME_DEADLINE_MS)
    requestAnimationFrame(() => setTimeout(resolve))
  })
}
