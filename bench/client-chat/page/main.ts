// The benchmark page: `?impl=client` drives the real chat components, `?impl=floor` plain divs.
// Each loads only its own code, so the floor's heap holds no client modules.
import type { BenchPage } from './measure'
import { recordClicks, recordFrames, scrollFrames } from './measure'

declare global {
  interface Window {
    bench?: BenchPage
    benchReady?: Promise<void>
    benchScroll?: (view: 'list' | 'timeline', frames: number, step: number) => Promise<number[]>
    benchWatch?: () => void
    benchUnwatch?: () => { frames: number[], clicks: number[] }
    benchMemory?: () => Promise<number>
  }
  interface Performance {
    measureUserAgentSpecificMemory?: () => Promise<{ bytes: number }>
  }
}

const impl = new URLSearchParams(location.search).get('impl')
window.benchReady = (impl === 'floor'
  ? import('./floor').then(m => m.floorBench())
  : import('./client').then(m => m.clientBench())
).then((page) => {
  window.bench = page
})

window.benchScroll = (view, frames, step) => scrollFrames(window.bench!.scroller(view), frames, step)

let stopFrames: (() => number[]) | undefined
let stopClicks: (() => number[]) | undefined
window.benchWatch = () => {
  stopFrames = recordFrames()
  stopClicks = recordClicks()
}
window.benchUnwatch = () => ({ frames: stopFrames?.() ?? [], clicks: stopClicks?.() ?? [] })

// JS and DOM of the page together; needs a cross-origin isolated page.
window.benchMemory = async () => {
  if (!performance.measureUserAgentSpecificMemory)
    throw new Error('the page cannot measure its memory (not cross-origin isolated?)')
  return (await performance.measureUserAgentSpecificMemory()).bytes
}
