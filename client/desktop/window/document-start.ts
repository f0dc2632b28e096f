import type { Router } from 'vue-router'
import { useSettingStore } from '@/core/setting/store'
import { hostLabel, invoke, listen } from '../host'

/**
 * Start of a desktop window's document: the popup only pins its route; every other window shows
 * itself (built hidden, so nobody sees it empty), follows the tray's "router" event and prepares
 * notifications and downloads. Returns the clean-up.
 */
export async function startDesktopDocument(router: Router): Promise<() => void> {
  if (hostLabel() === 'msgbox') {
    if (router.currentRoute.value.path !== '/msg')
      await router.replace('/msg')
    return () => {}
  }
  await invoke('window|show').catch(error => console.warn('window show failed:', error))
  const stop = await listen<{ message?: string }>('router', (payload) => {
    if (payload?.message)
      void router.push(payload.message)
  })
  void useSettingStore().prepareHostWindow()
  return stop
}
