import type { OssFile } from './types'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ResultCode } from '../constants/result-code'
import { deleteFile, releaseFile, uploadFile } from './upload'

const api = vi.hoisted(() => ({
  deleteUploadedFile: vi.fn(),
  getUploadToken: vi.fn(),
}))
vi.mock('../api/res', () => api)

// The storage library is replaced by a transfer the test settles by hand.
const transfers = vi.hoisted(() => ({ started: [] as Array<{ key: string, resolve: () => void, reject: (error: unknown) => void, cancel: () => void }> }))
vi.mock('./transfer', async (original) => {
  const { TransferCancelled } = await original<typeof import('./transfer')>()
  return {
    TransferCancelled,
    startTransfer: vi.fn((_file: File, key: string) => {
      let entry!: (typeof transfers.started)[number]
      const done = new Promise<void>((resolve, reject) => {
        entry = { key, resolve, reject, cancel: () => reject(new TransferCancelled()) }
      })
      transfers.started.push(entry)
      return { done, cancel: () => entry.cancel() }
    }),
  }
})

let revoked: string[]
let urls = 0

beforeEach(() => {
  revoked = []
  transfers.started.length = 0
  vi.spyOn(URL, 'createObjectURL').mockImplementation(() => `blob:test/${++urls}`)
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(url => void revoked.push(url))
  vi.spyOn(console, 'error').mockImplementation(() => {})
  api.deleteUploadedFile.mockResolvedValue({ code: ResultCode.SUCCESS, message: '', data: null })
  api.getUploadToken.mockResolvedValue({ code: ResultCode.SUCCESS, message: '', data: { key: 'file/1/a', uploadToken: 'tok' } })
})
afterEach(() => vi.restoreAllMocks())

function handle(fields: Partial<OssFile> = {}): OssFile {
  return { id: `blob:test/${++urls}`, key: '', status: '', percent: 0, file: new File(['x'], 'a.txt', { type: 'text/plain' }), ...fields }
}

async function settled() {
  await new Promise(resolve => setTimeout(resolve, 0))
}

describe('deleteFile', () => {
  it('cancels a running upload instead of deleting, and frees it', async () => {
    const item = handle()
    const result = uploadFile(item)
    await settled()
    expect(transfers.started).toHaveLength(1)

    expect(await deleteFile(item)).toBe(false)
    expect(await result).toEqual({ success: false, file: item })
    expect(api.deleteUploadedFile).not.toHaveBeenCalled()
    expect(revoked).toEqual([item.id])
  })

  it('only frees a handle that was never uploaded', async () => {
    const item = handle()
    expect(await deleteFile(item)).toBe(false)
    expect(api.deleteUploadedFile).not.toHaveBeenCalled()
    expect(revoked).toEqual([item.id])
  })

  it('deletes a video and its cover, then frees both, even when one is already gone', async () => {
    const cover = handle({ key: 'image/1/cover', status: 'success' })
    const video = handle({ key: 'video/1/clip', status: 'success', children: [cover] })
    api.deleteUploadedFile.mockImplementation(async (key: string) =>
      ({ code: key === 'image/1/cover' ? ResultCode.DELETE_NOEXIST_ERR : ResultCode.SUCCESS, message: '', data: null }))

    expect(await deleteFile(video)).toBe(true)
    expect(api.deleteUploadedFile.mock.calls.map(call => call[0]).sort()).toEqual(['image/1/cover', 'video/1/clip'])
    expect(console.error).not.toHaveBeenCalled()
    expect(revoked.sort()).toEqual([cover.id, video.id].sort())
  })

  it('reports an object the service would not delete, and still frees the handle', async () => {
    const item = handle({ key: 'file/1/a', status: 'success' })
    api.deleteUploadedFile.mockResolvedValue({ code: ResultCode.PERMISSION_ERR, message: '', data: null })
    expect(await deleteFile(item)).toBe(true)
    expect(console.error).toHaveBeenCalledWith('删除文件失败: file/1/a')
    expect(revoked).toEqual([item.id])
  })
})

describe('releaseFile', () => {
  it('keeps an upload released while it asks for its token from ever starting', async () => {
    let answer!: (value: unknown) => void
    api.getUploadToken.mockReturnValue(new Promise((resolve) => {
      answer = resolve
    }))
    const item = handle()
    const result = uploadFile(item)
    releaseFile(item)
    answer({ code: ResultCode.SUCCESS, message: '', data: { key: 'file/1/a', uploadToken: 'tok' } })

    expect((await result).success).toBe(false)
    expect(transfers.started).toHaveLength(0)
  })
})

describe('uploadFile', () => {
  it.each([
    ['a storage error with a code', { code: 413 }, 'warning', '请求资源大小大于指定的最大值！'],
    ['a network failure', { code: 0 }, 'warning', '上传失败，请稍后再试！'],
    ['an error without details', new Error('bad token'), 'exception', '上传失败，请重试！'],
  ])('tells the user of %s', async (_case, error, status, text) => {
    const item = handle()
    const result = uploadFile(item)
    await settled()
    transfers.started[0].reject(error)
    expect(await result).toEqual({ success: false, file: item, error: text })
    expect(item.status).toBe(status)
  })

  it('refuses a token reply without an upload token, and a handle without a file', async () => {
    api.getUploadToken.mockResolvedValue({ code: ResultCode.SUCCESS, message: '', data: { key: 'file/1/a' } })
    expect((await uploadFile(handle())).error).toBe('上传凭证错误，请重新上传！')
    expect((await uploadFile(handle({ file: undefined }))).error).toBe('文件引用不存在，请重新选择！')
    expect(transfers.started).toHaveLength(0)
  })

  it('ends with the key, status and full percent', async () => {
    const item = handle()
    const result = uploadFile(item)
    await settled()
    transfers.started[0].resolve()
    expect(await result).toEqual({ success: true, file: item })
    expect(item).toMatchObject({ key: 'file/1/a', status: 'success', percent: 100 })
  })
})
