import type { HostBridge } from './bridge'
import { afterEach, describe, expect, it, vi } from 'vitest'
import { emit, emitTo, hostLabel, invoke, isDesktopHost, listen, NoDesktopHostError } from './host'

function installBridge(overrides: Partial<HostBridge> = {}) {
  const bridge: HostBridge = {
    label: 'login',
    invoke: vi.fn(async () => 'linux'),
    listen: vi.fn(async () => () => {}),
    emit: vi.fn(async () => {}),
    emitTo: vi.fn(async () => {}),
    ...overrides,
  }
  window.__LUMIVALE_HOST__ = bridge
  return bridge
}

afterEach(() => {
  delete window.__LUMIVALE_HOST__
})

describe('host wrapper in a browser', () => {
  it('reports no host and no label', () => {
    expect(isDesktopHost()).toBe(false)
    expect(hostLabel()).toBeUndefined()
  })

  it.each([
    ['invoke', () => invoke('os|platform')],
    ['listen', () => listen('tray_click', () => {})],
    ['emit', () => emit('router', '/')],
    ['emitTo', () => emitTo('main', 'router', '/')],
  ])('%s rejects instead of throwing', async (_name, call) => {
    await expect(call()).rejects.toBeInstanceOf(NoDesktopHostError)
  })
})

describe('host wrapper in a host window', () => {
  it('tells the window apart by label', () => {
    installBridge()
    expect(isDesktopHost()).toBe(true)
    expect(hostLabel()).toBe('login')
  })

  it('passes commands, events and payloads through unchanged', async () => {
    const bridge = installBridge()
    await expect(invoke('os|platform')).resolves.toBe('linux')
    await invoke('opener|open_url', { url: 'https://example.org' })
    await emit('router', { path: '/' })
    await emitTo('main', 'router', { path: '/' })
    expect(bridge.invoke).toHaveBeenNthCalledWith(1, 'os|platform', undefined)
    expect(bridge.invoke).toHaveBeenNthCalledWith(2, 'opener|open_url', { url: 'https://example.org' })
    expect(bridge.emit).toHaveBeenCalledWith('router', { path: '/' })
    expect(bridge.emitTo).toHaveBeenCalledWith('main', 'router', { path: '/' })
  })

  it('hands host events to the handler and returns the host\'s unlisten', async () => {
    const unlisten = vi.fn()
    let deliver: (payload: unknown) => void = () => {}
    installBridge({
      listen: vi.fn(async (_event, handler) => {
        deliver = handler
        return unlisten
      }),
    })
    const seen: unknown[] = []
    const stop = await listen<{ x: number }>('tray_click', payload => seen.push(payload.x))
    deliver({ x: 3 })
    stop()
    expect(seen).toEqual([3])
    expect(unlisten).toHaveBeenCalledOnce()
  })

  it('rejects with the host\'s error text', async () => {
    installBridge({ invoke: vi.fn(async () => Promise.reject(new Error('unknown command: os|nope'))) })
    await expect(invoke('os|nope')).rejects.toThrow('unknown command: os|nope')
  })
})
