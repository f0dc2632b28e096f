/** Element id of what the boot document shows until the application has mounted. */
export const BOOT_PLACEHOLDER_ID = 'app-boot'

export function removeBootPlaceholder(): void {
  document.getElementById(BOOT_PLACEHOLDER_ID)?.remove()
}
