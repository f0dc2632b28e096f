import { ElMessage } from 'element-plus'
import 'element-plus/es/components/message/style/css'

const TOAST_DURATION_MS = 3000

// The error toast the envelope check shows last, while it is on screen.
let openErrorMessage: string | undefined

/** An error toast; identical open toasts are grouped into one with a repeat count. */
export function showErrorToast(message: string): void {
  ElMessage({
    type: 'error',
    message,
    grouping: true,
    duration: TOAST_DURATION_MS,
    onClose: () => {
      if (openErrorMessage === message)
        openErrorMessage = undefined
    },
  })
  openErrorMessage = message
}

/** Shows only this error: other error toasts close, an identical open one counts up. */
export function replaceErrorToasts(message: string): void {
  // A closing toast still takes part in grouping, so the one to be repeated must stay open.
  if (openErrorMessage !== message)
    ElMessage.closeAll('error')
  showErrorToast(message)
}

export function closeAllToasts(): void {
  ElMessage.closeAll()
}

export function closeErrorToasts(): void {
  ElMessage.closeAll('error')
}
