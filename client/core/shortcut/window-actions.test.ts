import { afterEach, describe, expect, it, vi } from 'vitest'
import { CUSTOM_POPUP_DIALOG_ID } from '../constants/ui'
import { appShortcutHandlers } from './window-actions'

const escape = new KeyboardEvent('keydown', { key: 'Escape' })

afterEach(() => {
  document.body.innerHTML = ''
})

describe('application shortcut handlers', () => {
  it.each([
    ['on the desktop', true, undefined, true],
    ['in a browser', false, undefined, false],
    ['while a custom popup is open', true, 'true', false],
    ['with a custom popup present but closed', true, 'false', true],
  ])('minimises the window %s: %s', (_case, desktop, popupValue, minimised) => {
    if (popupValue !== undefined)
      document.body.innerHTML = `<div id="${CUSTOM_POPUP_DIALOG_ID}" data-model-value="${popupValue}"></div>`
    const minimizeWindow = vi.fn()
    const handlers = appShortcutHandlers({ toggleColorMode: vi.fn(), closeWindow: vi.fn(), minimizeWindow, isDesktop: () => desktop })
    handlers['minimize-window'](escape)
    expect(minimizeWindow).toHaveBeenCalledTimes(minimised ? 1 : 0)
  })
})
