import { invoke, isDesktopHost } from '@/desktop/host'

/** The version of the running program: the host's own on the desktop, the client build's in a browser. */
export async function readRunningVersion(): Promise<string> {
  if (!isDesktopHost())
    return __APP_VERSION__
  try {
    return await invoke('app|version')
  }
  catch (error) {
    console.warn('host version unavailable:', error)
    return __APP_VERSION__
  }
}
