import type { Ref } from 'vue'
import type { AppUpdate, UpdateProgressEvent } from '@/desktop/updater'
import { ElMessage } from 'element-plus'
import { reactive } from 'vue'
import { invoke } from '@/desktop/host'
import { checkForAppUpdate } from '@/desktop/updater'
import { askConfirm } from '../ui/confirm'
import 'element-plus/es/components/message/style/css'

export interface AppUploaderState {
  isCheckUpdatateLoad: boolean
  isUpdating: boolean
  isUpload: boolean
  version: string
  newVersion: string
  contentLength: number
  downloaded: number
  downloadedText: string
  ignoreVersion: string[]
}

interface UpdaterContext {
  /** The persisted ignore list; the state's `ignoreVersion` is this same list. */
  ignoreVersion: Ref<string[]>
  /** Neither a browser nor a mobile host. */
  canUpdate: () => boolean
  isMacos: () => boolean
  currentPath: () => string
}

export interface CheckUpdateCallbacks {
  onInfo?: (update: AppUpdate | null) => void
  onStart?: (update: AppUpdate) => void
}

const RESTART_DELAY_MS = 1000
const MEGABYTE = 1024 * 1024

const toMegabytes = (bytes: number) => (bytes / MEGABYTE).toFixed(2)

/** The updater state and the check and install flows over the host's updater. */
export function createAppUpdater(context: UpdaterContext) {
  const appUploader = reactive<AppUploaderState>({
    isCheckUpdatateLoad: false,
    isUpdating: false,
    isUpload: false,
    version: '',
    newVersion: '',
    contentLength: 0,
    downloaded: 0,
    downloadedText: '',
    // `reactive` unwraps the ref, so the state and the persisted key share one list.
    ignoreVersion: context.ignoreVersion as unknown as string[],
  })

  function clearProgress(): void {
    appUploader.downloaded = 0
    appUploader.contentLength = 0
  }

  /** Back to idle after a failure; a failed install also forgets the offered version. */
  function resetUpdater(forgetVersion = true): void {
    Object.assign(appUploader, { isCheckUpdatateLoad: false, isUpdating: false, isUpload: false, downloadedText: '' })
    if (forgetVersion)
      appUploader.newVersion = ''
    clearProgress()
  }

  function trackProgress(logPrefix: string, startedText: string) {
    return (progress: UpdateProgressEvent) => {
      // eslint-disable-next-line no-console -- update progress is traced in the console
      console.log(logPrefix, progress)
      if (progress.event === 'Started') {
        appUploader.contentLength = progress.data?.contentLength ?? 0
        appUploader.downloaded = 0
        appUploader.downloadedText = startedText
      }
      else if (progress.event === 'Progress') {
        appUploader.downloaded += progress.data.chunkLength
        appUploader.downloadedText = `${toMegabytes(appUploader.downloaded)}MB / ${toMegabytes(appUploader.contentLength)}MB`
      }
      else {
        appUploader.downloadedText = '安装中...'
      }
    }
  }

  const later = (ms: number) => new Promise(resolve => setTimeout(resolve, ms))

  async function installOnMacos(update: AppUpdate): Promise<void> {
    await update.downloadAndInstall(trackProgress('[macOS Update]', '开始下载...'))
    appUploader.downloadedText = '即将重启...'
    await later(RESTART_DELAY_MS)
    try {
      await invoke('process|restart')
    }
    catch {
      ElMessage.error('更新完成，但自动重启失败，请手动重启应用！')
      appUploader.isUpdating = false
    }
  }

  async function installOnDesktop(update: AppUpdate): Promise<void> {
    try {
      await update.download(trackProgress('[Windows/Linux Update]', ''))
    }
    finally {
      appUploader.isUpload = false
      appUploader.isCheckUpdatateLoad = false
      appUploader.newVersion = ''
    }
    appUploader.downloadedText = '安装中...'
    await later(RESTART_DELAY_MS)
    try {
      await update.install()
    }
    catch (error) {
      console.error('install failed:', error)
      appUploader.isUpdating = false
      appUploader.isCheckUpdatateLoad = false
      ElMessage.error('安装失败，请稍后再试！')
    }
    clearProgress()
    appUploader.isUpdating = false
  }

  /** Downloads and installs the given update, or the one a check finds. */
  async function handleAppUpdate(given?: AppUpdate | null, onStart?: (update: AppUpdate) => void): Promise<void> {
    try {
      const update = given ?? await checkForAppUpdate()
      if (!update) {
        ElMessage.info('已经是最新版本，无需再更新了！')
        return
      }
      onStart?.(update)
      appUploader.isUpdating = true
      clearProgress()
      if (context.isMacos())
        await installOnMacos(update)
      else
        await installOnDesktop(update)
    }
    catch (error) {
      console.error('[Update Error]', error)
      ElMessage.error(`更新失败: ${error instanceof Error ? error.message : String(error)}`)
      resetUpdater()
    }
  }

  async function offer(update: AppUpdate, onStart?: (update: AppUpdate) => void): Promise<void> {
    const answer = await askConfirm('检测到新版本，是否更新？', `版本 ${update.version}`, {
      cancelButtonText: '忽略此版本',
      distinguishCancelAndClose: true,
    })
    if (answer === 'confirm') {
      void handleAppUpdate(update, onStart)
      return
    }
    if (answer === 'cancel' && !context.ignoreVersion.value.includes(update.version))
      context.ignoreVersion.value.push(update.version)
  }

  /** Looks for an update and offers it; true when one was offered. */
  async function checkUpdates(showMessages = false, callbacks: CheckUpdateCallbacks = {}): Promise<boolean> {
    if (!context.canUpdate())
      return false
    try {
      appUploader.isCheckUpdatateLoad = true
      const update = await checkForAppUpdate()
      if (!update)
        callbacks.onInfo?.(null)
      appUploader.isUpload = Boolean(update?.available)
      appUploader.isCheckUpdatateLoad = false
      if (!update?.available || !update.version) {
        Object.assign(appUploader, { isCheckUpdatateLoad: false, isUpdating: false, isUpload: false })
        if (showMessages && context.currentPath().includes('/setting'))
          ElMessage.info('当前版本已是最新版本！')
        return false
      }
      appUploader.newVersion = update.version
      if (!showMessages && context.ignoreVersion.value.includes(update.version))
        return false
      void offer(update, callbacks.onStart)
      return true
    }
    catch (error) {
      console.warn('update check failed:', error)
      resetUpdater(false)
      return false
    }
  }

  return { appUploader, checkUpdates, handleAppUpdate, resetUpdater }
}
