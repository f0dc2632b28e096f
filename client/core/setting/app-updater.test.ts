import type { AppUpdate, UpdateProgressEvent } from '@/desktop/updater'
import { ElMessage, ElMessageBox } from 'element-plus'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { checkForAppUpdate } from '@/desktop/updater'
import { createAppUpdater } from './app-updater'

vi.mock('@/desktop/updater', () => ({ checkForAppUpdate: vi.fn() }))

let updater: ReturnType<typeof createAppUpdater>

const progress: UpdateProgressEvent[] = [
  { event: 'Started', data: { contentLength: 4 * 1024 * 1024 } },
  { event: 'Progress', data: { chunkLength: 1024 * 1024 } },
  { event: 'Progress', data: { chunkLength: 512 * 1024 } },
  { event: 'Finished' },
]

function fakeUpdate(version = '1.2.3', failures: { download?: Error, install?: Error } = {}) {
  const texts: string[] = []
  const update: AppUpdate = {
    available: true,
    currentVersion: '1.0.0',
    version,
    date: null,
    body: '',
    download: vi.fn(async (onEvent) => {
      for (const event of progress) {
        onEvent(event)
        texts.push(updater.appUploader.downloadedText)
      }
      if (failures.download)
        throw failures.download
    }),
    install: vi.fn(async () => {
      if (failures.install)
        throw failures.install
    }),
    downloadAndInstall: vi.fn(),
  }
  return { update, texts }
}

let ignoreVersion: ReturnType<typeof ref<string[]>>
let path = '/'

beforeEach(() => {
  vi.useFakeTimers()
  vi.spyOn(console, 'log').mockImplementation(() => {})
  vi.spyOn(console, 'error').mockImplementation(() => {})
  vi.spyOn(console, 'warn').mockImplementation(() => {})
  ignoreVersion = ref<string[]>([])
  path = '/'
  updater = createAppUpdater({ ignoreVersion: ignoreVersion as never, canUpdate: () => true, isMacos: () => false, currentPath: () => path })
})

afterEach(() => {
  vi.useRealTimers()
})

describe('install', () => {
  it('shows the download progress in megabytes, then installs after a second', async () => {
    const { update, texts } = fakeUpdate()
    const onStart = vi.fn()
    const done = updater.handleAppUpdate(update, onStart)
    await vi.advanceTimersByTimeAsync(999)
    expect(update.install).not.toHaveBeenCalled()
    expect(updater.appUploader).toMatchObject({ isUpdating: true, downloadedText: '安装中...' })
    await vi.advanceTimersByTimeAsync(1)
    await done

    expect(texts).toEqual(['', '1.00MB / 4.00MB', '1.50MB / 4.00MB', '安装中...'])
    expect(onStart).toHaveBeenCalledWith(update)
    expect(update.install).toHaveBeenCalledOnce()
    expect(updater.appUploader).toMatchObject({ isUpdating: false, downloaded: 0, contentLength: 0, newVersion: '' })
  })

  it.each([
    ['a failed install', { install: new Error('bad signature') }, '安装失败，请稍后再试！'],
    ['a failed download', { download: new Error('offline') }, '更新失败: offline'],
  ])('%s is reported and returns to idle', async (_case, failures, text) => {
    const error = vi.spyOn(ElMessage, 'error')
    const { update } = fakeUpdate('1.2.3', failures)
    const done = updater.handleAppUpdate(update)
    await vi.advanceTimersByTimeAsync(1000)
    await done
    expect(error).toHaveBeenCalledWith(text)
    expect(updater.appUploader).toMatchObject({ isUpdating: false, isUpload: false, isCheckUpdatateLoad: false, downloaded: 0 })
  })

  it('without an update says it is up to date', async () => {
    vi.mocked(checkForAppUpdate).mockResolvedValue(null)
    const info = vi.spyOn(ElMessage, 'info')
    await updater.handleAppUpdate()
    expect(info).toHaveBeenCalledWith('已经是最新版本，无需再更新了！')
  })
})

describe('check', () => {
  it.each([
    ['on a settings page with messages', '/desktop/setting', true, ['当前版本已是最新版本！']],
    ['elsewhere with messages', '/', true, []],
    ['silently', '/desktop/setting', false, []],
  ])('up to date %s', async (_case, currentPath, showMessages, toasts) => {
    path = currentPath
    vi.mocked(checkForAppUpdate).mockResolvedValue(null)
    const info = vi.spyOn(ElMessage, 'info')
    await expect(updater.checkUpdates(showMessages)).resolves.toBe(false)
    expect(info.mock.calls.map(([text]) => text)).toEqual(toasts)
  })

  it('"忽略此版本" ignores the version for silent checks only', async () => {
    const { update } = fakeUpdate('1.2.3')
    vi.mocked(checkForAppUpdate).mockResolvedValue(update)
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockRejectedValue('cancel')

    await expect(updater.checkUpdates()).resolves.toBe(true)
    await vi.waitFor(() => expect(ignoreVersion.value).toEqual(['1.2.3']))
    expect(confirm).toHaveBeenCalledWith('检测到新版本，是否更新？', '版本 1.2.3', expect.objectContaining({ confirmButtonText: '确定', cancelButtonText: '忽略此版本' }))

    await expect(updater.checkUpdates()).resolves.toBe(false)
    await expect(updater.checkUpdates(true)).resolves.toBe(true)
    await vi.waitFor(() => expect(confirm).toHaveBeenCalledTimes(2))
    expect(ignoreVersion.value).toEqual(['1.2.3'])
    expect(updater.appUploader).toMatchObject({ isUpload: true, newVersion: '1.2.3' })
  })

  it('"确定" installs; closing the box does nothing', async () => {
    const { update } = fakeUpdate()
    vi.mocked(checkForAppUpdate).mockResolvedValue(update)
    vi.spyOn(ElMessageBox, 'confirm').mockRejectedValueOnce('close').mockResolvedValueOnce('confirm' as never)
    await updater.checkUpdates()
    await vi.advanceTimersByTimeAsync(0)
    expect(update.download).not.toHaveBeenCalled()
    await updater.checkUpdates()
    await vi.advanceTimersByTimeAsync(0)
    expect(update.download).toHaveBeenCalledOnce()
    expect(ignoreVersion.value).toEqual([])
  })
})
