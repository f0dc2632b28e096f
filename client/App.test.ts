import { flushPromises, mount } from '@vue/test-utils'
import { createPinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory } from 'vue-router'
import App from './App.vue'
import { BOOT_PLACEHOLDER_ID } from './core/boot/placeholder'
import { createAppRouter } from './core/router'

async function mountAt(path: string) {
  const router = createAppRouter(createMemoryHistory())
  await router.push(path)
  await router.isReady()
  const wrapper = mount(App, { global: { plugins: [createPinia(), router] }, attachTo: document.body })
  await flushPromises()
  return { wrapper, router }
}

beforeEach(() => {
  vi.stubGlobal('fetch', vi.fn(async () => Response.json({ code: 20000, message: '', data: {} })))
  const placeholder = document.createElement('div')
  placeholder.id = BOOT_PLACEHOLDER_ID
  document.body.append(placeholder)
})

afterEach(() => {
  document.body.innerHTML = ''
})

describe('application shell', () => {
  it('shows the sign-in header with the logo and the product name, and drops the placeholder', async () => {
    const { wrapper } = await mountAt('/login')
    expect(wrapper.find('header').text()).toBe('岚讯')
    expect(wrapper.find('header img').attributes('src')).toBe('/logo.png')
    expect(document.getElementById(BOOT_PLACEHOLDER_ID)).toBeNull()
  })

  it('starts the system-constant load and the platform detection', async () => {
    await mountAt('/login')
    expect(fetch).toHaveBeenCalledWith(expect.stringMatching(/\/res\/system\/constant$/), expect.anything())
    expect(localStorage.getItem('osType')).toBe('web')
  })

  it.each(['/', '/LOGIN', '/login/'])('%s reaches the sign-in page', async (path) => {
    const { router } = await mountAt(path)
    expect(router.currentRoute.value.name).toBe('login')
  })

  it.each([
    ['/no/such/page', '404, 找不到页面 !'],
    ['/no/such/page?errorMsg=链接已失效', '链接已失效'],
  ])('%s shows the not-found message', async (path, message) => {
    const { wrapper } = await mountAt(path)
    expect(wrapper.text()).toContain(message)
  })
})
