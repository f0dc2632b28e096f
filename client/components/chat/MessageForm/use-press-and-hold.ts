/** How long the button must be held before it counts as held. */
export const HOLD_MS = 300
/** How far the pointer may wander meanwhile. */
export const HOLD_TOLERANCE_PX = 20

export interface PressAndHoldHandlers {
  hold: () => void
  release: () => void
  /** a plain click (or the keyboard), never the click that ends a hold */
  click: () => void
}

type PointerLike = Pick<PointerEvent, 'button' | 'clientX' | 'clientY'> & { pointerId?: number, currentTarget?: EventTarget | null }

/** A button that acts on a click and also while it is held down. */
export function usePressAndHold(handlers: PressAndHoldHandlers) {
  let timer: ReturnType<typeof setTimeout> | undefined
  let origin = { x: 0, y: 0 }
  let held = false
  let swallowClick = false

  function cancelTimer(): void {
    clearTimeout(timer)
    timer = undefined
  }

  function onPointerDown(event: PointerLike): void {
    if (event.button !== 0)
      return
    origin = { x: event.clientX, y: event.clientY }
    // The release is ours wherever the pointer goes.
    if (event.pointerId !== undefined && event.currentTarget instanceof Element)
      event.currentTarget.setPointerCapture?.(event.pointerId)
    cancelTimer()
    timer = setTimeout(() => {
      timer = undefined
      held = true
      handlers.hold()
    }, HOLD_MS)
  }

  function onPointerMove(event: PointerLike): void {
    if (timer && Math.hypot(event.clientX - origin.x, event.clientY - origin.y) > HOLD_TOLERANCE_PX)
      cancelTimer()
  }

  function onPointerUp(): void {
    cancelTimer()
    if (!held)
      return
    held = false
    swallowClick = true
    handlers.release()
  }

  function onClick(): void {
    if (swallowClick) {
      swallowClick = false
      return
    }
    handlers.click()
  }

  return { onPointerDown, onPointerMove, onPointerUp, onPointerCancel: onPointerUp, onClick }
}
