import type { BootFormElement } from '@/core/boot/boot-form'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeAll, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { BOOT_ACTIONABLE, BOOT_FORM_ID, showBootForm } from '@/core/boot/boot-form'
import { BOOT_PLACEHOLDER_ID } from '@/core/boot/placeholder'
import LoginPage from './index.vue'
import { renderBootForms } from './prerender'

// The build's own pre-rendered markup, so a drift between it and the page's render fails here.
let forms: Record<string, string>
const keys = { formId: BOOT_FORM_ID, placeholderId: BOOT_PLACEHOLDER_ID, actionable: BOOT_ACTIONABLE, loginType: 'loginType', signedIn: 'user:isLogin' }

beforeAll(async () => {
  forms = await renderBootForms()
  localStorage.clear()
  delete window.__LUMIVALE_HOST__
}, 30000)

function showWebBootForm(): BootFormElement {
  document.body.innerHTML = `<div id="${BOOT_PLACEHOLDER_ID}"></div>${
    Object.entries(forms).map(([id, markup]) => `<template id="${id}">${markup}</template>`).join('')}`
  showBootForm({ document, localStorage, location: { pathname: '/login' } as Location }, keys)
  return document.getElementById(BOOT_FORM_ID) as BootFormElement
}

function byText(root: Element, selector: string, text: string) {
  return [...root.querySelectorAll<HTMLElement>(selector)].find(element => element.textContent?.trim() === text)!
}

function type(input: HTMLInputElement, value: string): void {
  input.focus()
  input.value = value
  input.dispatchEvent(new Event('input', { bubbles: true }))
}

async function mountPage() {
  setActivePinia(createPinia())
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: {} }] })
  await router.push('/login')
  const page = mount(LoginPage, { global: { plugins: [router] }, attachTo: document.body })
  await flushPromises()
  return page
}

const fetchMock = vi.fn(async (..._args: unknown[]) => Response.json({ code: 40001, message: '账号或密码错误', data: null }))
function loginBodies() {
  return fetchMock.mock.calls
    .filter(([url]) => String(url).includes('/user/login/pwd/all'))
    .map(([, init]) => JSON.parse(String((init as RequestInit).body)))
}

beforeEach(() => {
  fetchMock.mockClear()
  vi.stubGlobal('fetch', fetchMock)
})

afterEach(() => {
  document.body.innerHTML = ''
  localStorage.clear()
})

describe('the page takes over the boot sign-in form', () => {
  it('keeps the tab, the typed account and the caret, and sends a "登录" clicked before it came, once', async () => {
    const boot = showWebBootForm()
    byText(boot, '[role="tab"]', '密码登录').click()
    const account = boot.querySelector<HTMLInputElement>('input[autocomplete="username"]')!
    type(account, 'alice-demo')
    type(boot.querySelector<HTMLInputElement>('input[autocomplete="current-password"]')!, 'secret-1')
    account.focus()
    account.setSelectionRange(2, 2)
    byText(boot, 'button', '登录').click()

    const page = await mountPage()
    await vi.waitFor(() => expect(loginBodies()).toEqual([{ username: 'alice-demo', password: 'secret-1' }]))
    expect(document.getElementById(BOOT_FORM_ID)).toBeNull()
    const twin = page.find<HTMLInputElement>('input[autocomplete="username"]').element
    expect(document.activeElement).toBe(twin)
    expect([twin.selectionStart, twin.selectionEnd]).toEqual([2, 2])
    await flushPromises()
    expect(loginBodies()).toHaveLength(1)
  })

  it('replays Enter in the password field as the page does', async () => {
    localStorage.setItem('loginType', '0')
    const boot = showWebBootForm()
    expect(boot.dataset.form).toBe('pwd')
    type(boot.querySelector<HTMLInputElement>('input[autocomplete="username"]')!, 'bobby-demo')
    const password = boot.querySelector<HTMLInputElement>('input[autocomplete="current-password"]')!
    type(password, 'secret-2')
    password.dispatchEvent(new KeyboardEvent('keyup', { key: 'Enter', bubbles: true }))

    await mountPage()
    await vi.waitFor(() => expect(loginBodies()).toEqual([{ username: 'bobby-demo', password: 'secret-2' }]))
  })

  it('leaves the page as it is when nothing was done to the boot form', async () => {
    showWebBootForm()
    const page = await mountPage()
    expect(document.getElementById(BOOT_FORM_ID)).toBeNull()
    expect(page.find<HTMLInputElement>('input[autocomplete="email"]').element.value).toBe('')
    expect(fetchMock).not.toHaveBeenCalled()
  })
})
