import { BOOT_FORM_ID } from './core/boot/boot-form'
import { afterFirstFrame } from './core/boot/first-frame'
// The kit's pieces of the sign-in form, before the utilities: the boot document draws that form.
import './core/boot/sign-in-kit-styles'
import 'virtual:uno.css'
import './core/theme/base.css'

// A sign-in form drawn by the boot document takes typing before the application's scripts are even
// compiled: they are fetched once it has been shown.
const shown = document.getElementById(BOOT_FORM_ID) ? afterFirstFrame() : Promise.resolve()
void shown.then(() => import('./app'))
