/** Element id of the theme toggle; the animated theme switch starts from its centre. */
export const DEFAULT_THEME_TOGGLE_ID = 'toggle-theme-btn'

/** Spinner shared by every loading mask. */
export const defaultLoadingIcon = `<svg viewBox="0 0 50 50" xmlns="http://www.w3.org/2000/svg">
  <circle cx="25" cy="25" r="20" fill="none" stroke="currentColor" stroke-width="4" stroke-linecap="round" stroke-dasharray="90 150" stroke-dashoffset="0">
    <animateTransform attributeName="transform" type="rotate" from="0 25 25" to="360 25 25" dur="1s" repeatCount="indefinite" />
  </circle>
</svg>`

/** A custom popup dialog marks this element while open; Escape and minimising leave the window alone then. */
export const CUSTOM_POPUP_DIALOG_ID = 'custom-popup-dialog-model'

export function isCustomPopupDialogOpen(doc: Document = document): boolean {
  return doc.getElementById(CUSTOM_POPUP_DIALOG_ID)?.dataset.modelValue === 'true'
}
