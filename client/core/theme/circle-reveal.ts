import { DEFAULT_THEME_TOGGLE_ID } from '../constants/ui'

export interface Point {
  x: number
  y: number
}

export const STOP_TRANSITION_CLASS = 'stop-transition'
const REVEAL_DURATION_MS = 800

/** View transitions arrived after Chromium 102, which the desktop host embeds. */
export function supportsViewTransition(doc: Document = document): boolean {
  return typeof (doc as Partial<Document>).startViewTransition === 'function'
}

export function prefersReducedMotion(win: Window = window): boolean {
  return win.matchMedia?.('(prefers-reduced-motion: reduce)').matches ?? false
}

/** The click position, else the centre of the theme toggle, else the centre of the window. */
export function revealOrigin(click?: Point, win: Window = window): Point {
  if (click)
    return click
  const toggle = win.document.getElementById(DEFAULT_THEME_TOGGLE_ID)
  if (toggle) {
    const box = toggle.getBoundingClientRect()
    return { x: box.left + box.width / 2, y: box.top + box.height / 2 }
  }
  return { x: win.innerWidth / 2, y: win.innerHeight / 2 }
}

/** Distance from the origin to the farthest window corner, in whole pixels. */
export function revealRadius({ x, y }: Point, width: number, height: number): number {
  return Math.round(Math.hypot(Math.max(x, width - x), Math.max(y, height - y)))
}

/**
 * Runs `update` inside a view transition and reveals the new look as a circle growing from the
 * origin when it ends dark, or hides the old one as a shrinking circle when it ends light.
 * Resolves when the transition has finished; rejects when it fails.
 */
export async function circleReveal(update: () => Promise<void>, endsDark: () => boolean, origin: Point): Promise<void> {
  const root = document.documentElement
  const transition = document.startViewTransition(update)
  root.classList.add(STOP_TRANSITION_CLASS)
  try {
    await transition.ready
    const radius = revealRadius(origin, window.innerWidth, window.innerHeight)
    const at = `at ${origin.x}px ${origin.y}px`
    const clipPath = [`circle(0px ${at})`, `circle(${radius}px ${at})`]
    const dark = endsDark()
    root.animate(
      { clipPath: dark ? clipPath : [...clipPath].reverse() },
      {
        duration: REVEAL_DURATION_MS,
        easing: 'ease-in-out',
        pseudoElement: dark ? '::view-transition-new(root)' : '::view-transition-old(root)',
      },
    )
    await transition.finished
  }
  finally {
    root.classList.remove(STOP_TRANSITION_CLASS)
  }
}
