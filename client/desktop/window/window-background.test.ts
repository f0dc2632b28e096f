import { afterEach, describe, expect, it, vi } from 'vitest'
import { followWindowBackground } from './window-background'

function hostRecordingColors() {
  const invoke = vi.fn(async () => null)
  window.__LUMIVALE_HOST__ = { label: 'login', invoke, listen: vi.fn(), emit: vi.fn(), emitTo: vi.fn() }
  return invoke
}

const style = document.createElement('style')
style.textContent = ':root { --window-bg: #f5f6fa; } :root.dark { --window-bg: #18181c; }'

afterEach(() => {
  delete window.__LUMIVALE_HOST__
  document.documentElement.className = ''
  style.remove()
})

describe('window background', () => {
  it('tells the host the page colour at once and again when the colour mode changes, once per colour', async () => {
    document.head.append(style)
    const invoke = hostRecordingColors()
    const stop = followWindowBackground()
    document.documentElement.classList.add('dark')
    await vi.waitFor(() => expect(invoke).toHaveBeenCalledTimes(2))
    document.documentElement.classList.add('desktop')
    await new Promise(resolve => setTimeout(resolve))
    stop()
    document.documentElement.classList.remove('dark')
    await new Promise(resolve => setTimeout(resolve))
    expect(invoke.mock.calls).toEqual([
      ['window|set_background_color', { value: '#f5f6fa' }],
      ['window|set_background_color', { value: '#18181c' }],
    ])
  })
})
