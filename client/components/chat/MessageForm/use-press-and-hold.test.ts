import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { usePressAndHold } from './use-press-and-hold'

type Step = ['down', number, number] | ['move', number, number] | ['up'] | ['click'] | ['wait', number]

function play(steps: Step[]): string[] {
  const seen: string[] = []
  const button = usePressAndHold({ hold: () => seen.push('hold'), release: () => seen.push('release'), click: () => seen.push('click') })
  for (const step of steps) {
    if (step[0] === 'down')
      button.onPointerDown({ button: 0, clientX: step[1], clientY: step[2] })
    else if (step[0] === 'move')
      button.onPointerMove({ button: 0, clientX: step[1], clientY: step[2] })
    else if (step[0] === 'up')
      button.onPointerUp()
    else if (step[0] === 'click')
      button.onClick()
    else
      vi.advanceTimersByTime(step[1])
  }
  return seen
}

describe('press and hold', () => {
  beforeEach(() => vi.useFakeTimers())
  afterEach(() => vi.useRealTimers())

  it.each([
    ['held 300 ms starts, the release stops, its click is swallowed', [['down', 0, 0], ['wait', 300], ['wait', 2000], ['up'], ['click']], ['hold', 'release']],
    ['let go at 299 ms is a click', [['down', 0, 0], ['wait', 299], ['up'], ['click']], ['click']],
    ['small wobble still holds', [['down', 10, 10], ['move', 22, 25], ['wait', 300], ['up'], ['click']], ['hold', 'release']],
    ['moving over 20 px is no hold', [['down', 10, 10], ['move', 31, 10], ['wait', 500], ['up'], ['click']], ['click']],
    ['a click after a hold acts again', [['down', 0, 0], ['wait', 300], ['up'], ['click'], ['click']], ['hold', 'release', 'click']],
  ] as Array<[string, Step[], string[]]>)('%s', (_, steps, expected) => {
    expect(play(steps)).toEqual(expected)
  })
})
