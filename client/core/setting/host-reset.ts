import type { Ref } from 'vue'
import type { AppPlatform } from './platform-state'
import { nextTick } from 'vue'
import { invoke } from '@/desktop/host'
import { defaultDownloadDir } from './host-files'

const RESTART_DELAY_MS = 300

interface HostResetContext {
  isDesktop: boolean
  appPlatform: AppPlatform
  appDataDownloadDirUrl: Ref<string>
}

/** After "重置应用" outside a browser: auto-start off, default download directory, restart. */
export async function resetHostSettings({ isDesktop, appPlatform, appDataDownloadDirUrl }: HostResetContext): Promise<void> {
  await nextTick()
  if (isDesktop) {
    try {
      if (await invoke<boolean>('autostart|is_enabled'))
        await invoke('autostart|disable')
    }
    catch (error) {
      console.error('auto-start reset failed:', error)
    }
  }
  try {
    const dir = await defaultDownloadDir(appPlatform)
    appDataDownloadDirUrl.value = dir
    if (!await invoke<boolean>('exist_file', { path: dir }))
      await invoke('mkdir_file', { path: dir })
  }
  catch (error) {
    console.error('download directory reset failed:', error)
  }
  setTimeout(() => {
    if (isDesktop)
      void invoke('process|restart')
    else
      window.location.reload()
  }, RESTART_DELAY_MS)
}
