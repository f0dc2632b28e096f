/** Local-storage entry of the host's operating-system type, read by the boot document. */
export const OS_TYPE_STORAGE_KEY = 'osType'

/** Local-storage entry of the colour-mode preference (VueUse's colour-mode default). */
export const COLOR_MODE_STORAGE_KEY = 'vueuse-color-scheme'
