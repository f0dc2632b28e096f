import { flushPromises, mount } from '@vue/test-utils'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent, h, ref } from 'vue'
import { createRouter, createWebHistory } from 'vue-router'
import { useHistoryState } from './use-history-state'

const KEY = 'chatRoomOpen'

const mounted: Array<{ unmount: () => void }> = []

async function setUp(enabled = ref(true), startPath = '/') {
  const router = createRouter({ history: createWebHistory(), routes: [{ path: '/:any(.*)*', component: { render: () => null } }] })
  await router.push(startPath)
  await router.isReady()
  const open = ref(router.currentRoute.value.query[KEY] === '1')
  const wrapper = mount(defineComponent({
    setup() {
      useHistoryState(open, { stateKey: KEY, enabled, router })
      return () => h('div')
    },
  }))
  mounted.push(wrapper)
  return { router, open, wrapper, query: () => router.currentRoute.value.query }
}

/** Past the 50 ms debounce and the navigation it starts. */
async function settle() {
  await vi.advanceTimersByTimeAsync(60)
  await flushPromises()
  await vi.advanceTimersByTimeAsync(60)
  await flushPromises()
}

beforeEach(() => {
  vi.useFakeTimers()
})

afterEach(() => {
  mounted.splice(0).forEach(wrapper => wrapper.unmount())
  vi.useRealTimers()
})

describe('panel state bound to the history', () => {
  it('opening pushes an entry with the key; closing goes back to the entry before it', async () => {
    const { router, open, query } = await setUp()
    const length = window.history.length
    open.value = true
    await settle()
    expect(query()[KEY]).toBe('1')
    expect(window.history.length).toBe(length + 1)

    const back = vi.spyOn(router, 'back')
    open.value = false
    await settle()
    expect(back).toHaveBeenCalledOnce()
  })

  it('closing a panel opened by the address replaces the route without the key', async () => {
    const { router, open, query } = await setUp(ref(true), `/?${KEY}=1&other=x`)
    const back = vi.spyOn(router, 'back')
    open.value = false
    await settle()
    expect(back).not.toHaveBeenCalled()
    expect(query()).toEqual({ other: 'x' })
  })

  it('a route that loses or gains the key closes or opens the panel', async () => {
    const { router, open } = await setUp()
    await router.push({ query: { [KEY]: '1' } })
    await settle()
    expect(open.value).toBe(true)
    await router.push({ query: {} })
    await settle()
    expect(open.value).toBe(false)
  })

  it('does nothing while unbound', async () => {
    const { open, query } = await setUp(ref(false))
    open.value = true
    await settle()
    expect(query()[KEY]).toBeUndefined()
  })

  it('a second binding of a key warns and is ignored; the key is free again once the first goes', async () => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    await setUp()
    const second = await setUp()
    expect(warn).toHaveBeenCalledWith(expect.stringMatching(/^\[useHistoryState\] Duplicate registration detected for stateKey.*chatRoomOpen/))
    second.open.value = true
    await settle()
    expect(second.query()[KEY]).toBeUndefined()
    mounted.splice(0).forEach(wrapper => wrapper.unmount())

    warn.mockClear()
    await setUp()
    expect(warn).not.toHaveBeenCalled()
  })
})
