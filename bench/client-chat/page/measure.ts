// Timing helpers shared by the client and the floor, so both are measured the same way.

const nextFrame = () => new Promise<number>(resolve => requestAnimationFrame(resolve))

/**
 * Milliseconds from `start` until `ready()` holds at a frame and that frame has been painted (the
 * frame after it has begun).
 */
export async function paintedWhen(start: number, ready: () => boolean, timeoutMs = 60_000): Promise<number> {
  while (!ready()) {
    if (performance.now() - start > timeoutMs)
      throw new Error('the view never became ready')
    await nextFrame()
  }
  await nextFrame()
  return performance.now() - start
}

/** Scrolls `element` by `step` px each frame (upwards when negative); answers the frame intervals. */
export async function scrollFrames(element: HTMLElement, frames: number, step: number): Promise<number[]> {
  const intervals: number[] = []
  let last = await nextFrame()
  for (let i = 0; i < frames; i++) {
    element.scrollTop += step
    const now = await nextFrame()
    intervals.push(now - last)
    last = now
  }
  return intervals
}

/** Frame intervals while it runs. */
export function recordFrames() {
  const intervals: number[] = []
  let running = true
  let last = 0
  const tick = (now: number) => {
    if (last)
      intervals.push(now - last)
    last = now
    if (running)
      requestAnimationFrame(tick)
  }
  requestAnimationFrame(tick)
  return () => {
    running = false
    return intervals
  }
}

/**
 * From each click's input time to the frame after its handlers ran having been produced: listened
 * on the window in the bubbling phase, so the page's own handlers (and their microtasks) ran first.
 */
export function recordClicks() {
  const latencies: number[] = []
  const onClick = (event: MouseEvent) => {
    const input = event.timeStamp
    requestAnimationFrame(() => setTimeout(() => latencies.push(performance.now() - input)))
  }
  window.addEventListener('click', onClick)
  return () => {
    window.removeEventListener('click', onClick)
    return latencies
  }
}

/** Pushed frames handled: count and the times of the first and the last. */
export function handledCounter() {
  const state = { count: 0, first: 0, last: 0 }
  return {
    state,
    hit() {
      const now = performance.now()
      if (!state.count)
        state.first = now
      state.count++
      state.last = now
    },
  }
}

/** What the runner drives on either page. */
export interface BenchPage {
  signIn: () => Promise<void>
  loadContacts: () => Promise<number>
  loadMessages: (roomId: number) => Promise<number>
  /** Milliseconds from mounting the conversation list to its rows painted. */
  mountList: () => Promise<number>
  /** Milliseconds from opening the room to its newest message painted at the bottom. */
  openRoom: (roomId: number, newestId: number) => Promise<number>
  scroller: (view: 'list' | 'timeline') => HTMLElement
  connect: () => Promise<void>
  handled: () => { count: number, first: number, last: number }
}
