import type { NetworkCommands, NetworkEvents } from './commands/network'
import type { NativeCommands, ShellCommands, ShellEvents } from './commands/shell'
import type { SystemCommands } from './commands/system'

export type { DownloadProgress, UpdateDownloadEvent, UpdateOffer, WebSocketEvent, WebSocketMessage } from './commands/network'
export type { HostPlatform, OAuthCallbackPayload, PhysicalPosition, PhysicalSize, WindowCreateOptions } from './commands/shell'
export type { BaseDirectory, DialogFilter, FileInfo, NotificationOptions } from './commands/system'

/**
 * Every host command with its arguments and result, by name (`facility|command` for facilities).
 * Each facility group declares its commands in its own file under `commands/`.
 */
export interface HostCommands extends NativeCommands, ShellCommands, SystemCommands, NetworkCommands {}

/** Events the host sends to the pages, with their payloads. */
export interface HostEvents extends ShellEvents, NetworkEvents {}

export type HostCommand = keyof HostCommands

/** Commands without arguments may be called with none. */
export type HostCommandArgs<C extends HostCommand> = HostCommands[C]['args'] extends undefined
  ? [args?: undefined]
  : undefined extends HostCommands[C]['args']
    ? [args?: HostCommands[C]['args']]
    : [args: HostCommands[C]['args']]
