import { isCustomPopupDialogOpen } from '@/core/constants/ui'
import { appRouter } from '@/core/router/current'
import { confirmed } from '@/core/ui/confirm'
import { hostLabel, invoke, isDesktopHost } from '../host'

export type WindowLabel = 'main' | 'login' | 'msgbox' | 'extend' | 'setting'

interface WindowConfig { title: string, url: string, data?: Record<string, unknown> }

export const windowConfigMap: Readonly<Partial<Record<WindowLabel, WindowConfig>>> = {
  login: { title: '岚讯 - 登录', url: '/login' },
  main: { title: '岚讯', url: '/' },
  msgbox: { title: '岚讯 - 消息', url: '/msgbox' },
  extend: { title: '岚讯 - 扩展', url: '/extend', data: {} },
}

/** Options last passed to `createWindow`; an extension window reads them. */
export const WINDOW_SHARE_DATA_KEY = 'window_share_data'

export interface CreateWindowOptions { url?: string, title?: string, [data: string]: unknown }

/** How windows are built: the caller's `openShadow` preference. */
export interface WindowLook { shadow: boolean }

/** Builds a window by its recipe; false on any failure, a second build of an open window included. */
export async function createWindow(label: string, options?: CreateWindowOptions, look: WindowLook = { shadow: true }): Promise<unknown> {
  try {
    const config = windowConfigMap[label as WindowLabel]
    if (!config)
      throw new Error('窗口标签不存在!')
    const url = options?.url ?? config.url
    const title = options?.title ?? config.title
    if (options)
      localStorage.setItem(WINDOW_SHARE_DATA_KEY, JSON.stringify(options))
    if (!isDesktopHost()) {
      await appRouter()?.push(url)
      return true
    }
    return await invoke('create_window', { label, title, url, shadow: look.shadow })
  }
  catch (error) {
    console.warn(`createWindow ${label} failed:`, error)
    return false
  }
}

async function windowExists(label: string): Promise<boolean> {
  const labels = await invoke<string[]>('window|get_all_windows')
  return labels.includes(label)
}

/** True when destroyed, false when destroying failed, undefined when there is no such window. */
export async function destroyWindow(label: string): Promise<boolean | undefined> {
  try {
    if (!await windowExists(label))
      return undefined
    await invoke('window|destroy', { label })
    return true
  }
  catch (error) {
    console.warn(`destroyWindow ${label} failed:`, error)
    return false
  }
}

/** Leaves the window alone while a custom popup dialog is open in it. */
export async function minimizeWindow(label?: string): Promise<void> {
  if (!isDesktopHost())
    return
  if (isCustomPopupDialogOpen())
    return
  await invoke('window|minimize', label ? { label } : undefined)
}

async function focusMainAndDestroyCurrent(label: string): Promise<void> {
  if (await windowExists('main'))
    await invoke('window|set_focus', { label: 'main' })
  await invoke('window|destroy', { label })
}

/** The close button: quit from sign-in, ask for extensions, destroy settings, hide the rest. */
export async function closeWindow(force = false): Promise<void> {
  const label = hostLabel()
  if (!label)
    return
  try {
    if (force || label === 'login') {
      if (await confirmed('确定要关闭岚讯程序吗？'))
        await invoke('exit_app')
    }
    else if (label === 'extend') {
      if (await confirmed('是否关闭当前窗口？'))
        await focusMainAndDestroyCurrent(label)
    }
    else if (label === 'setting') {
      await focusMainAndDestroyCurrent(label)
    }
    else {
      await invoke('window|hide', { label })
    }
  }
  catch (error) {
    console.warn('closeWindow failed:', error)
  }
}

/** Signed out: only the login window stays. */
export async function ensureLoginWindow(look?: WindowLook): Promise<void> {
  try {
    // The login window's own start passes here too: it exists, and a round trip to the host would
    // only delay its first page.
    if (hostLabel() !== 'login' && !await windowExists('login'))
      await createWindow('login', undefined, look)
    for (const label of ['main', 'msgbox', 'extend', 'setting'])
      void destroyWindow(label)
  }
  catch (error) {
    console.error('ensureLoginWindow error:', error)
  }
}

/** Signed in: main and the message popup replace the login window. */
export async function switchToMainWindow(look?: WindowLook): Promise<void> {
  try {
    await createWindow('main', undefined, look)
    await createWindow('msgbox', undefined, look)
    await destroyWindow('login')
  }
  catch (error) {
    console.error('switchToMainWindow error:', error)
  }
}
