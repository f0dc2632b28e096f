const closeButtonSelectors = ['.el-message-box__headerbtn', '.el-dialog__headerbtn', '.el-drawer__close-btn']

function isShown(element: Element): boolean {
  const style = getComputedStyle(element as HTMLElement)
  return style.display !== 'none' && style.visibility !== 'hidden' && Number(style.opacity || '1') > 0
}

function visibleOverlay(): boolean {
  return [...document.querySelectorAll('.el-overlay')].some(overlay => isShown(overlay))
}

/** Closes one visible message box, dialog or drawer; true when one was open. */
export function closeOpenOverlay(): boolean {
  if (!visibleOverlay())
    return false
  for (const selector of closeButtonSelectors) {
    const button = document.querySelector<HTMLElement>(selector)
    if (button) {
      button.click()
      return true
    }
  }
  document.dispatchEvent(new KeyboardEvent('keydown', { key: 'Escape', code: 'Escape', bubbles: true }))
  return true
}
