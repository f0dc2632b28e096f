import type { ElMessageBoxOptions } from 'element-plus'

/** How the user left a confirmation box. */
export type ConfirmAnswer = 'confirm' | 'cancel' | 'close'

/** Every confirmation of the client: centred, "确定" and "取消" unless the caller names other buttons. */
export async function askConfirm(text: string, title = '提示', options: ElMessageBoxOptions = {}): Promise<ConfirmAnswer> {
  // Not with every document's start: the box loads with the first question asked.
  const { ElMessageBox } = await import('./message-box')
  try {
    await ElMessageBox.confirm(text, title, { confirmButtonText: '确定', cancelButtonText: '取消', center: true, ...options })
    return 'confirm'
  }
  catch (action) {
    return action === 'cancel' ? 'cancel' : 'close'
  }
}

export async function confirmed(text: string, title = '提示', options: ElMessageBoxOptions = {}): Promise<boolean> {
  return await askConfirm(text, title, options) === 'confirm'
}
