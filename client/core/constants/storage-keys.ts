/** Local-storage entry of the host's operating-system type, read by the boot document. */
export const OS_TYPE_STORAGE_KEY = 'osType'

/** Local-storage entry of the colour-mode preference (VueUse's colour-mode default). */
export const COLOR_MODE_STORAGE_KEY = 'vueuse-color-scheme'

/** Local-storage entry of the sign-in form's last tab (a `LoginType` number), read by the boot document. */
export const LOGIN_TYPE_STORAGE_KEY = 'loginType'

/** Local-storage entry of the user store's signed-in flag, read by the boot document. */
export const SIGNED_IN_STORAGE_KEY = 'user:isLogin'

/** Local-storage entry of the chosen theme's colours in both modes, read by the boot document. */
export const THEME_PALETTES_STORAGE_KEY = 'theme-palettes'

/** Local-storage entry of the application's other root variables of its look (fonts), read by the boot document. */
export const ROOT_VARIABLES_STORAGE_KEY = 'root-variables'
