import type { HostCommand, HostCommandArgs, HostCommands } from './commands'
import { hostBridge } from './bridge'

export class NoDesktopHostError extends Error {
  constructor(what: string) {
    super(`${what}: not running in the desktop host`)
    this.name = 'NoDesktopHostError'
  }
}

/** True inside a window of the desktop (or mobile) host, false in a plain browser. */
export function isDesktopHost(): boolean {
  return hostBridge() !== undefined
}

/** This window's label, or undefined in a browser. */
export function hostLabel(): string | undefined {
  return hostBridge()?.label
}

function requireBridge(what: string) {
  const bridge = hostBridge()
  if (!bridge)
    throw new NoDesktopHostError(what)
  return bridge
}

/** Calls a host command; rejects with the host's error text, or NoDesktopHostError in a browser. */
export function invoke<C extends HostCommand>(command: C, ...args: HostCommandArgs<C>): Promise<HostCommands[C]['result']>
export function invoke<T = unknown>(command: string, args?: object): Promise<T>
export async function invoke(command: string, args?: object): Promise<unknown> {
  return requireBridge(command).invoke(command, args)
}

/** Listens to a host event; resolves with the function that stops listening. */
export async function listen<T = unknown>(event: string, handler: (payload: T) => void): Promise<() => void> {
  return requireBridge(event).listen(event, payload => handler(payload as T))
}

/** Sends an event to every window. */
export async function emit(event: string, payload?: unknown): Promise<void> {
  return requireBridge(event).emit(event, payload)
}

/** Sends an event to the window with the given label. */
export async function emitTo(label: string, event: string, payload?: unknown): Promise<void> {
  return requireBridge(event).emitTo(label, event, payload)
}
