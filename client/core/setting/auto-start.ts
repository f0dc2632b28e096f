import type { Ref } from 'vue'
import type { SettingPage } from './setting-page'
import { useDebounceFn } from '@vueuse/core'
import { watch } from 'vue'
import { invoke } from '@/desktop/host'

/** Reads the host's auto-start state, then mirrors every change of the preference to the host. */
export async function bindAutoStart(settingPage: Ref<SettingPage>): Promise<void> {
  try {
    settingPage.value.isAutoStart = await invoke<boolean>('autostart|is_enabled')
  }
  catch {
    settingPage.value.isAutoStart = false
  }
  const apply = useDebounceFn(async (enabled: boolean) => {
    try {
      await invoke(enabled ? 'autostart|enable' : 'autostart|disable')
    }
    catch (error) {
      console.warn('auto-start change failed:', error)
    }
  }, 100)
  watch(() => settingPage.value.isAutoStart, enabled => void apply(enabled))
}
