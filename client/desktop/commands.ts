import type { NativeCommands, ShellCommands, ShellEvents } from './commands/shell'

export type { HostPlatform, OAuthCallbackPayload, PhysicalPosition, PhysicalSize, WindowCreateOptions } from './commands/shell'

/**
 * Every host command with its arguments and result, by name (`facility|command` for facilities).
 * Each facility group declares its commands in its own file under `commands/`.
 */
export interface HostCommands extends NativeCommands, ShellCommands {
  /** Opens an address in the system browser. */
  'opener|open_url': { args: { url: string }, result: null }
}

/** Events the host sends to the pages, with their payloads. */
export interface HostEvents extends ShellEvents {}

export type HostCommand = keyof HostCommands

/** Commands without arguments may be called with none. */
export type HostCommandArgs<C extends HostCommand> = HostCommands[C]['args'] extends undefined
  ? [args?: undefined]
  : undefined extends HostCommands[C]['args']
    ? [args?: HostCommands[C]['args']]
    : [args: HostCommands[C]['args']]
