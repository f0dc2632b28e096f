import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import RegisterForm from './RegisterForm.vue'

const PATTERN_MESSAGE = '英文开头、字母数字下划线组成'

async function mountForm() {
  setActivePinia(createPinia())
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: {} }] })
  return mount(RegisterForm, { global: { plugins: [router] }, attachTo: document.body })
}

beforeEach(() => {
  vi.stubGlobal('fetch', vi.fn(async () => Response.json({ code: 20000, message: '', data: null })))
})

afterEach(() => {
  document.body.innerHTML = ''
})

describe('registration form', () => {
  it('names this product in its header', async () => {
    const form = await mountForm()
    expect(form.text()).toContain('开启你的专属圈子 ✨')
    expect(form.text()).toContain('加入岚讯，探索无限可能')
  })

  it.each([
    ['1alice', true],
    ['alice-demo', true],
    ['Alice_demo', false],
  ])('checks the username as it is typed: %s shows the pattern message: %s', async (typed, shown) => {
    const form = await mountForm()
    await form.find('input[autocomplete="username"]').setValue(typed)
    await flushPromises()
    await vi.waitFor(() => expect(form.text().includes(PATTERN_MESSAGE)).toBe(shown))
  })
})
