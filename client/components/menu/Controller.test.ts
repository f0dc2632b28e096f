import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import MenuController from './Controller.vue'

function hostAt(label: string) {
  let maximized = false
  const invoke = vi.fn(async (command: string) => {
    if (command === 'window|toggle_maximize')
      maximized = !maximized
    if (command === 'window|is_maximized')
      return maximized
    return null
  })
  window.__LUMIVALE_HOST__ = { label, invoke, listen: vi.fn(), emit: vi.fn(), emitTo: vi.fn() }
  return invoke
}

beforeEach(() => {
  setActivePinia(createPinia())
})

afterEach(() => {
  delete window.__LUMIVALE_HOST__
})

describe('window controls', () => {
  it('start un-pinned from the bottom and toggle maximise with its label', async () => {
    const invoke = hostAt('main')
    const wrapper = mount(MenuController)
    await flushPromises()
    expect(invoke).toHaveBeenCalledWith('window|set_always_on_bottom', { value: false })
    expect(wrapper.findAll('button').map(b => b.attributes('aria-label'))).toEqual(['最小化', '最大化', '关闭'])

    await wrapper.find('[aria-label="最大化"]').trigger('click')
    await flushPromises()
    expect(wrapper.find('[aria-label="还原"]').exists()).toBe(true)
  })

  it('the close button of main hides it', async () => {
    const invoke = hostAt('main')
    const wrapper = mount(MenuController)
    await wrapper.find('[aria-label="关闭"]').trigger('click')
    await flushPromises()
    expect(invoke).toHaveBeenCalledWith('window|hide', { label: 'main' })
  })

  it('the start slot can pin the window', async () => {
    const invoke = hostAt('main')
    const wrapper = mount(MenuController, {
      props: { showMin: false, showMax: false, size: 'small' },
      slots: { start: `<template #start="{ action, isPinned }"><button class="pin" :data-pinned="isPinned" @click="action('alwaysOnTop')" /></template>` },
    })
    await wrapper.find('.pin').trigger('click')
    await flushPromises()
    expect(invoke).toHaveBeenCalledWith('window|set_always_on_top', { value: true })
    expect(wrapper.find('.pin').attributes('data-pinned')).toBe('true')
    expect(wrapper.findAll('button')).toHaveLength(2)
  })
})
