import type { Mock, MockInstance } from 'vitest'
import type { EffectScope } from 'vue'
import type { HostBridge } from '@/desktop/bridge'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope } from 'vue'
import { useExternalLinkTakeover, useOpenUrl } from './open-url'

const url = 'https://example.org/page'
let hostInvoke: Mock<HostBridge['invoke']>
let windowOpen: MockInstance<Window['open']>

function enterHost(invokeImpl: HostBridge['invoke'] = async () => null) {
  hostInvoke = vi.fn(invokeImpl)
  window.__LUMIVALE_HOST__ = {
    label: 'main',
    invoke: hostInvoke,
    listen: vi.fn(),
    emit: vi.fn(),
    emitTo: vi.fn(),
  }
}

beforeEach(() => {
  windowOpen = vi.spyOn(window, 'open').mockReturnValue(null)
})

afterEach(() => {
  delete window.__LUMIVALE_HOST__
  document.body.innerHTML = ''
})

describe('useOpenUrl', () => {
  it('opens a new tab in a browser', async () => {
    await useOpenUrl().openUrl(url)
    expect(windowOpen).toHaveBeenCalledWith(url, '_blank')
  })

  it('asks the host\'s opener inside the host, and opens no tab', async () => {
    enterHost()
    await useOpenUrl().openUrl(url)
    expect(hostInvoke).toHaveBeenCalledWith('opener|open_url', { url })
    expect(windowOpen).not.toHaveBeenCalled()
  })

  it('logs a refusal of the host instead of failing the caller', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    enterHost(async () => Promise.reject(new Error('opener|open_url: not permitted')))
    await expect(useOpenUrl().openUrl(url)).resolves.toBeUndefined()
    expect(error).toHaveBeenCalled()
  })
})

describe('external link takeover', () => {
  let scope: EffectScope
  let enabled: boolean

  beforeEach(() => {
    enterHost()
    enabled = true
    scope = effectScope()
    scope.run(() => useExternalLinkTakeover(() => enabled))
  })

  afterEach(() => scope.stop())

  function click(href: string, target?: string) {
    const link = document.createElement('a')
    link.href = href
    if (target)
      link.target = target
    link.innerHTML = '<span>text</span>'
    document.body.append(link)
    let takenOver = false
    // Seen after the takeover had its turn; stops the test document from following the link.
    link.addEventListener('click', (event) => {
      takenOver = event.defaultPrevented
      event.preventDefault()
    }, { once: true })
    link.querySelector('span')!.dispatchEvent(new MouseEvent('click', { bubbles: true, cancelable: true }))
    return takenOver
  }

  it('opens "http…" links with target "_blank" in the system browser', () => {
    expect(click(url, '_blank')).toBe(true)
    expect(hostInvoke).toHaveBeenCalledWith('opener|open_url', { url })
  })

  it.each([
    ['without target "_blank"', url, undefined],
    ['to another scheme', 'mailto:someone@example.org', '_blank'],
  ])('leaves links %s alone', (_case, href, target) => {
    expect(click(href, target)).toBe(false)
    expect(hostInvoke).not.toHaveBeenCalled()
  })

  it('does nothing while not enabled (not on mobile)', () => {
    enabled = false
    expect(click(url, '_blank')).toBe(false)
    expect(hostInvoke).not.toHaveBeenCalled()
  })
})
