import type { ShortcutEventType } from './defaults'
import type { ShortcutHandler } from './manager'
import { isCustomPopupDialogOpen } from '../constants/ui'

export interface AppShortcutActions {
  toggleColorMode: () => void
  /** Closes the current window as its close button does. */
  closeWindow: () => void
  minimizeWindow: () => void
  isDesktop: () => boolean
}

/** Handlers of the application shortcuts. */
export function appShortcutHandlers(actions: AppShortcutActions): Record<Extract<ShortcutEventType, 'toggle-theme' | 'close-window' | 'minimize-window'>, ShortcutHandler> {
  return {
    'toggle-theme': () => actions.toggleColorMode(),
    'close-window': () => actions.closeWindow(),
    'minimize-window': () => {
      if (actions.isDesktop() && !isCustomPopupDialogOpen())
        actions.minimizeWindow()
    },
  }
}
