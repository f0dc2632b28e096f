export const BLINK_INTERVAL_MS = 500

/** The icon's images; `fallback` is set when another image fails. */
export interface TrayImages {
  fallback: string
  online: string
  offline: string
  message: string
}

export interface TrayIconDeps {
  /** True when the host has the icon. */
  lookUp: () => Promise<boolean>
  /** null is the empty image. */
  setImage: (image: string | null) => Promise<void>
  /** Windows shows the empty image; other trays keep an icon there, the active one. */
  showsEmptyImage: boolean
}

/** The tray icon of one document: the active (online or offline) image and the new-message blink. */
export function createTrayIcon(images: TrayImages, deps: TrayIconDeps) {
  let found = false
  // Until the online state is known the icon keeps the program's own image.
  let active = images.fallback
  let flag = false
  let timer: ReturnType<typeof setInterval> | undefined

  async function lookUp(): Promise<boolean> {
    try {
      return await deps.lookUp()
    }
    catch (error) {
      console.error('获取托盘图标失败', error)
      return false
    }
  }

  async function show(image: string | null): Promise<void> {
    if (!found)
      return
    try {
      await deps.setImage(image === null && !deps.showsEmptyImage ? active : image)
    }
    catch (error) {
      console.error('设置托盘图标失败', error)
      await deps.setImage(images.fallback).catch(() => {})
    }
  }

  async function start(): Promise<void> {
    found = await lookUp()
    await show(active)
  }

  function setOnline(online: boolean): void {
    const next = online ? images.online : images.offline
    if (next === active)
      return
    active = next
    void show(active)
  }

  function cancelTimer(): void {
    clearInterval(timer)
    timer = undefined
  }

  async function startBlink(): Promise<void> {
    found = await lookUp()
    if (!found)
      return
    cancelTimer()
    timer = setInterval(() => {
      void show(flag ? null : images.message)
      flag = !flag
    }, BLINK_INTERVAL_MS)
  }

  function stopBlink(): void {
    cancelTimer()
    flag = false
    void show(active)
  }

  function dispose(): void {
    cancelTimer()
  }

  return { start, setOnline, startBlink, stopBlink, dispose }
}
