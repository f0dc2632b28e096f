import type { BootFormElement } from './boot-form'
import type { HostBridge } from '@/desktop/bridge'
import { afterEach, describe, expect, it } from 'vitest'
import { BOOT_ACTIONABLE, BOOT_FORM_ID, BOOT_FORM_VARIANTS, bootFormScriptText, showBootForm } from './boot-form'

const keys = { formId: BOOT_FORM_ID, placeholderId: 'boot', actionable: BOOT_ACTIONABLE, loginType: 'type', signedIn: 'signed-in' }

// Each template names itself, so the test sees which one was drawn.
function bootDocument(): void {
  document.body.innerHTML = `<div id="boot"></div>${BOOT_FORM_VARIANTS.map(({ templateId }) =>
    `<template id="${templateId}"><form><div role="tab" aria-selected="true">${templateId}</div><input autocomplete="email"></form></template>`).join('')}`
}

function show(pathname: string, stored: Record<string, string> = {}, host?: HostBridge): BootFormElement | null {
  bootDocument()
  Object.entries(stored).forEach(([key, value]) => localStorage.setItem(key, value))
  showBootForm({ document, localStorage, location: { pathname } as Location, __LUMIVALE_HOST__: host }, keys)
  return document.getElementById(BOOT_FORM_ID) as BootFormElement | null
}

afterEach(() => {
  localStorage.clear()
  document.documentElement.className = ''
  document.body.innerHTML = ''
})

describe('boot sign-in form', () => {
  it.each([
    ['/login', {}, 'boot-form-web-email'],
    ['/LOGIN/', { type: '2' }, 'boot-form-web-email'],
    ['/login', { type: '0' }, 'boot-form-web-pwd'],
    ['/login', { 'type': '0', 'signed-in': 'false' }, 'boot-form-web-pwd'],
    // The page's first render would be something else: the placeholder stays.
    ['/', {}, undefined],
    ['/login/extra', {}, undefined],
    ['/login', { 'signed-in': 'true' }, undefined],
    ['/login', { type: '1' }, undefined],
    ['/login', { type: 'nonsense' }, undefined],
  ])('at %s with %o draws %s', (path, stored, drawn) => {
    const form = show(path, stored)
    expect(form?.querySelector('[role="tab"]')?.textContent).toBe(drawn)
    expect(document.getElementById('boot') === null).toBe(drawn !== undefined)
  })

  it('draws the desktop variant inside the host and nothing in the mobile layout', () => {
    const host = { label: 'login' } as HostBridge
    expect(show('/login', {}, host)?.querySelector('[role="tab"]')?.textContent).toBe('boot-form-desktop-email')
    bootDocument()
    document.documentElement.classList.add('mobile')
    showBootForm({ document, localStorage, location: { pathname: '/login' } as Location }, keys)
    expect(document.getElementById(BOOT_FORM_ID)).toBeNull()
  })

  it('keeps clicks and Enter for the page, and switches tabs at once', () => {
    const form = show('/login')!
    const tab = form.querySelector<HTMLElement>('[role="tab"]')!
    tab.setAttribute('aria-selected', 'false')
    tab.click()
    expect(form.dataset.form).toBe('pwd')
    form.querySelector('input')!.dispatchEvent(new KeyboardEvent('keyup', { key: 'Enter', bubbles: true }))
    expect(form.bootIntents).toEqual([
      { kind: 'click', tag: 'DIV', label: 'boot-form-web-email' },
      { kind: 'enter', field: 'email' },
    ])
  })

  it('runs as the inline script text of the boot document', () => {
    bootDocument()
    window.history.replaceState(null, '', '/login')
    // eslint-disable-next-line no-new-func -- exactly what the browser does with the inlined text
    new Function(bootFormScriptText(keys))()
    expect(document.getElementById(BOOT_FORM_ID)?.textContent).toBe('boot-form-web-email')
    window.history.replaceState(null, '', '/')
  })
})
