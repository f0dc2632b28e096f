import type { Ref } from 'vue'
import type { AppPlatform } from './platform-state'
import { invoke } from '@/desktop/host'

/** The host's application-data directory code; the default download directory lies in it. */
export const BaseDirCode = 'AppData'

/** Windows takes "\", every other platform "/". */
export function normalizePath(path: string, platform: AppPlatform): string {
  return platform === 'windows' ? path.replace(/\//g, '\\') : path.replace(/\\/g, '/')
}

export async function defaultDownloadDir(platform: AppPlatform): Promise<string> {
  const appData = await invoke<string>('path|resolve_directory', { directory: BaseDirCode })
  return normalizePath(`${appData}${platform === 'windows' ? '\\' : '/'}downloads`, platform)
}

/** A stored download directory that no longer exists falls back to the default one. */
export async function ensureDownloadDir(dir: Ref<string>, platform: AppPlatform): Promise<void> {
  try {
    if (dir.value && await invoke('exist_file', { path: normalizePath(dir.value, platform) }))
      return
    dir.value = await defaultDownloadDir(platform)
  }
  catch (error) {
    console.error('download directory check failed:', error)
  }
}

/** Asks for the notification permission when not yet granted and records the answer. */
export async function askNotificationPermission(): Promise<boolean> {
  try {
    if (await invoke<boolean>('notification|is_permission_granted'))
      return true
    return await invoke<string>('notification|request_permission') === 'granted'
  }
  catch (error) {
    console.error('notification permission failed:', error)
    return false
  }
}
