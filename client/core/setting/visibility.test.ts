import type { Router } from 'vue-router'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useChatStore } from '@/core/chat/store'
import { setAppRouter } from '../router/current'
import { trackChatVisibility } from './visibility'

let visibility: DocumentVisibilityState = 'visible'

function showRoute(path: string): void {
  setAppRouter({ currentRoute: { value: { path } }, afterEach: () => () => {} } as unknown as Router)
}

function changeVisibility(state: DocumentVisibilityState): void {
  visibility = state
  document.dispatchEvent(new Event('visibilitychange'))
}

beforeEach(() => {
  setActivePinia(createPinia())
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility })
})

afterEach(() => {
  Reflect.deleteProperty(document, 'visibilityState')
})

describe('chat visibility', () => {
  it.each([
    ['/', 'visible', true],
    ['/', 'hidden', false],
    ['/friend', 'visible', false],
    ['/login', 'visible', false],
  ] as const)('on %s while %s the messages are seen: %s', (path, state, seen) => {
    const stop = trackChatVisibility()
    showRoute(path)
    useChatStore().isVisible = !seen
    changeVisibility(state)
    expect(useChatStore().isVisible).toBe(seen)
    stop()
  })

  it('stops following the document once stopped', () => {
    showRoute('/')
    const stop = trackChatVisibility()
    changeVisibility('visible')
    stop()
    changeVisibility('hidden')
    expect(useChatStore().isVisible).toBe(true)
  })
})
