/**
 * The object the desktop host defines in each of its windows before any page script runs.
 * In a plain browser it is absent.
 */
export interface HostBridge {
  /** This window's label ("login", "main", "msgbox", …). */
  readonly label: string
  /** Resolves with the command's JSON result or rejects with the host's error text. */
  invoke: (command: string, args?: object) => Promise<unknown>
  /** Resolves with the function that removes the handler. */
  listen: (event: string, handler: (payload: unknown) => void) => Promise<() => void>
  /** To every window. */
  emit: (event: string, payload?: unknown) => Promise<void>
  emitTo: (label: string, event: string, payload?: unknown) => Promise<void>
}

declare global {
  interface Window {
    __LUMIVALE_HOST__?: HostBridge
  }
}

export function hostBridge(): HostBridge | undefined {
  return typeof window === 'undefined' ? undefined : window.__LUMIVALE_HOST__
}
