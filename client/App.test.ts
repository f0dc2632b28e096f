import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory } from 'vue-router'
import App from './App.vue'
import { BOOT_PLACEHOLDER_ID } from './core/boot/placeholder'
import { createAppRouter } from './core/router'

const mounted: Array<{ unmount: () => void }> = []

async function mountAt(path: string) {
  // The route guards read the stores, so Pinia is active before the first navigation.
  const pinia = createPinia()
  setActivePinia(pinia)
  const router = createAppRouter(createMemoryHistory())
  await router.push(path)
  await router.isReady()
  const wrapper = mount(App, { global: { plugins: [pinia, router] }, attachTo: document.body })
  mounted.push(wrapper)
  await flushPromises()
  return { wrapper, router }
}

beforeEach(() => {
  localStorage.clear()
  vi.stubGlobal('fetch', vi.fn(async () => Response.json({ code: 20000, message: '', data: {} })))
  // happy-dom has no workers; a signed-in shell starts the heartbeat worker.
  vi.stubGlobal('Worker', class {
    onmessage = null
    onerror = null
    postMessage() {}
    terminate() {}
  })
  const placeholder = document.createElement('div')
  placeholder.id = BOOT_PLACEHOLDER_ID
  document.body.append(placeholder)
})

afterEach(() => {
  // A shell left mounted would keep its window listeners for the next case.
  mounted.splice(0).forEach(wrapper => wrapper.unmount())
  document.body.innerHTML = ''
})

describe('application shell', () => {
  it('shows the sign-in header with the logo and the product name, and drops the placeholder', async () => {
    const { wrapper } = await mountAt('/login')
    expect(wrapper.find('header').text()).toBe('岚讯')
    expect(wrapper.find('header img').attributes('src')).toBe('/logo.png')
    expect(document.getElementById(BOOT_PLACEHOLDER_ID)).toBeNull()
  })

  it('starts the system-constant load and the platform detection after the first page\'s frame', async () => {
    const frames: FrameRequestCallback[] = []
    vi.stubGlobal('requestAnimationFrame', (callback: FrameRequestCallback) => frames.push(callback))
    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('visible')
    // A slow first mount must not let the frame deadline pass unseen.
    vi.useFakeTimers({ toFake: ['setTimeout'] })
    await mountAt('/login')
    expect(fetch).not.toHaveBeenCalled()
    expect(document.getElementById(BOOT_PLACEHOLDER_ID)).toBeNull()
    frames.forEach(callback => callback(performance.now()))
    vi.runAllTimers()
    vi.useRealTimers()
    // The services come in their own chunk, which the first test to reach them transforms.
    await vi.waitFor(() => expect(localStorage.getItem('osType')).toBe('web'), { timeout: 20000 })
    expect(fetch).toHaveBeenCalledWith(expect.stringMatching(/\/res\/system\/constant$/), expect.anything())
  })

  it.each(['/', '/LOGIN', '/login/', '/no/such/page'])('%s reaches the sign-in page while signed out', async (path) => {
    const { router } = await mountAt(path)
    expect(router.currentRoute.value.name).toBe('login')
  })

  it.each([
    ['/no/such/page', '404, 找不到页面 !'],
    ['/no/such/page?errorMsg=链接已失效', '链接已失效'],
  ])('%s shows the not-found message to a signed-in user', async (path, message) => {
    localStorage.setItem('user:token', 'tok')
    localStorage.setItem('user:isLogin', 'true')
    const { wrapper } = await mountAt(path)
    expect(wrapper.text()).toContain(message)
  })
  it('blocks the engine\'s own shortcuts and the context menu while mounted, and no longer afterwards', async () => {
    const { wrapper } = await mountAt('/login')
    const press = () => {
      const reload = new KeyboardEvent('keydown', { key: 'r', ctrlKey: true, cancelable: true })
      const menu = new MouseEvent('contextmenu', { cancelable: true })
      window.dispatchEvent(reload)
      window.dispatchEvent(menu)
      return [reload.defaultPrevented, menu.defaultPrevented]
    }
    expect(press()).toEqual([true, true])
    mounted.splice(mounted.indexOf(wrapper), 1)
    wrapper.unmount()
    expect(press()).toEqual([false, false])
  })
})
