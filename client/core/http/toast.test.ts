import { afterEach, describe, expect, it } from 'vitest'
import { nextTick } from 'vue'
import { closeAllToasts, replaceErrorToasts } from './toast'

function visibleToasts() {
  return [...document.querySelectorAll<HTMLElement>('.el-message')]
    .filter(el => el.style.display !== 'none')
    .map(el => ({ text: el.querySelector('.el-message__content')?.textContent, repeat: el.querySelector('.el-badge__content')?.textContent?.trim() }))
}

afterEach(async () => {
  closeAllToasts()
  await nextTick()
  document.body.innerHTML = ''
})

describe('error toasts', () => {
  it('the same message twice shows one toast with a repeat count', async () => {
    replaceErrorToasts('x')
    replaceErrorToasts('x')
    await nextTick()
    expect(visibleToasts()).toEqual([{ text: 'x', repeat: '2' }])
  })
})
