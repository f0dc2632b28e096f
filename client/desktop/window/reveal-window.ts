import { invoke } from '../host'

/** Un-minimises, shows and focuses a window; a window that is gone is no error for the caller. */
export async function revealWindow(label: string): Promise<void> {
  for (const command of ['window|unminimize', 'window|show', 'window|set_focus'] as const)
    await invoke(command, { label }).catch(error => console.warn(`${command} failed:`, error))
}
