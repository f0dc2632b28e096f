import type { BootFormElement, BootIntent } from '@/core/boot/boot-form'
import { nextTick } from 'vue'
import { BOOT_ACTIONABLE, BOOT_FORM_ID } from '@/core/boot/boot-form'

const fieldSelector = (autocomplete: string) => `input[autocomplete="${CSS.escape(autocomplete)}"]`

function findActionable(page: HTMLElement, intent: Extract<BootIntent, { kind: 'click' }>): HTMLElement | undefined {
  return [...page.querySelectorAll<HTMLElement>(BOOT_ACTIONABLE)].find(element =>
    element.tagName === intent.tag && (element.getAttribute('title') || (element.textContent ?? '').trim()) === intent.label)
}

function replay(page: HTMLElement, intent: BootIntent): void {
  if (intent.kind === 'click') {
    findActionable(page, intent)?.click()
    return
  }
  page.querySelector(fieldSelector(intent.field))?.dispatchEvent(new KeyboardEvent('keyup', { key: 'Enter', bubbles: true }))
}

/**
 * Takes over the sign-in form the boot document drew, which has the same markup as the page's own:
 * its tab, what was typed, the focus and caret, then every other click and Enter in order. All is
 * read at once and the page's form replaces the boot one before the next frame, so nothing typed
 * is lost.
 */
export async function takeOverBootForm(page: HTMLElement): Promise<void> {
  const boot = document.getElementById(BOOT_FORM_ID) as BootFormElement | null
  if (!boot)
    return
  const intents = boot.bootIntents ?? []
  const typed = [...boot.querySelectorAll<HTMLInputElement>('input[autocomplete]')]
    .filter(field => field.value)
    .map(field => ({ field: field.autocomplete, value: field.value }))
  const active = document.activeElement
  const focused = active instanceof HTMLInputElement && boot.contains(active) && active.autocomplete
    ? { field: active.autocomplete, start: active.selectionStart, end: active.selectionEnd, direction: active.selectionDirection ?? undefined }
    : undefined
  boot.remove()

  const isTab = (intent: BootIntent) => intent.kind === 'click' && findActionable(page, intent)?.getAttribute('role') === 'tab'
  const lastTab = intents.filter(isTab).at(-1)
  if (lastTab) {
    replay(page, lastTab)
    await nextTick()
  }
  for (const { field, value } of typed) {
    const twin = page.querySelector<HTMLInputElement>(fieldSelector(field))
    if (!twin)
      continue
    twin.value = value
    twin.dispatchEvent(new Event('input', { bubbles: true }))
  }
  // After the page has drawn the copied values, which may put the caret at their end.
  await nextTick()
  if (focused) {
    const twin = page.querySelector<HTMLInputElement>(fieldSelector(focused.field))
    twin?.focus()
    twin?.setSelectionRange(focused.start, focused.end, focused.direction)
  }
  intents.filter(intent => !isTab(intent)).forEach(intent => replay(page, intent))
}
