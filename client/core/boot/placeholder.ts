import { BOOT_FORM_ID } from './boot-form.ts'

/** Element id of what the boot document shows until the application has mounted. */
export const BOOT_PLACEHOLDER_ID = 'app-boot'

/** Removes the start-up placeholder, and a boot sign-in form that no page took over. */
export function removeBootPlaceholder(): void {
  document.getElementById(BOOT_PLACEHOLDER_ID)?.remove()
  document.getElementById(BOOT_FORM_ID)?.remove()
}
