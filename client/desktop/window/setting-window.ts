import type { WindowCreateOptions } from '../commands'
import { nextTick, shallowRef } from 'vue'
import { useSettingStore } from '@/core/setting/store'
import { invoke, isDesktopHost, listen } from '../host'

const SETTING_LABEL = 'setting'
const SETTING_SIZE = { width: 920, height: 820 }

// The options of the settings window created last.
const openItem = shallowRef<WindowCreateOptions>()

async function bringForward(): Promise<void> {
  await nextTick()
  for (const command of ['window|unminimize', 'window|show', 'window|set_focus'] as const)
    await invoke(command, { label: SETTING_LABEL })
}

async function create(url: string): Promise<WindowCreateOptions> {
  const setting = useSettingStore()
  const options: WindowCreateOptions = {
    label: SETTING_LABEL,
    url,
    title: '岚讯 - 设置',
    ...SETTING_SIZE,
    minWidth: SETTING_SIZE.width,
    minHeight: SETTING_SIZE.height,
    shadow: setting.openShadow,
    resizable: true,
    focus: true,
    center: true,
    transparent: true,
    decorations: setting.appPlatform === 'macos',
  }
  // The shell reports the outcome as an event; listen until it has come.
  const stops: Array<() => void> = []
  const stop = () => stops.splice(0).forEach(unlisten => unlisten())
  stops.push(
    await listen<{ label: string }>('window://created', ({ label }) => {
      if (label !== SETTING_LABEL)
        return
      openItem.value = options
      stop()
    }),
    await listen<{ label: string, error: string }>('window://error', ({ label, error }) => {
      if (label !== SETTING_LABEL)
        return
      console.error('settings window failed:', error)
      stop()
    }),
  )
  try {
    await invoke('window|create', { options })
  }
  catch (error) {
    stop()
    throw error
  }
  return options
}

/** The settings window: opened once, brought forward afterwards. */
export function useSettingWindow() {
  async function open(options: { url?: string }): Promise<boolean | WindowCreateOptions> {
    if (!isDesktopHost() || !options.url)
      return false
    const labels = await invoke('window|get_all_windows')
    if (labels.includes(SETTING_LABEL)) {
      await bringForward()
      return true
    }
    return create(options.url)
  }
  return { open, openItem }
}
