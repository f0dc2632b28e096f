/** Platform names the host reports. */
export type HostPlatform = 'windows' | 'macos' | 'linux' | 'android' | 'ios'

/**
 * Host commands with their arguments and results, by `facility|command` name.
 * Facilities add their commands here as the client starts to use them.
 */
export interface HostCommands {
  'os|platform': { args: undefined, result: HostPlatform }
  'os|os_type': { args: undefined, result: HostPlatform }
  'os|version': { args: undefined, result: string }
  'os|arch': { args: undefined, result: string }
  'app|version': { args: undefined, result: string }
  /** Opens an address in the system browser. */
  'opener|open_url': { args: { url: string }, result: null }
}

export type HostCommand = keyof HostCommands

/** Commands without arguments may be called with none. */
export type HostCommandArgs<C extends HostCommand> = HostCommands[C]['args'] extends undefined
  ? [args?: undefined]
  : [args: HostCommands[C]['args']]
