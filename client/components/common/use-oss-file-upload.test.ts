import type { OssFileUploadProps } from './use-oss-file-upload'
import type { OssFile } from '@/core/oss/types'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { reactive } from 'vue'
import { ResultCode } from '@/core/constants/result-code'
import { matchesAccept, PICTURE_TYPES, useOssFileUpload } from './use-oss-file-upload'

const api = vi.hoisted(() => ({
  deleteUploadedFile: vi.fn(),
  getUploadToken: vi.fn(),
}))
vi.mock('@/core/api/res', () => api)

// The storage library is replaced by transfers the test settles by hand.
const transfers = vi.hoisted(() => ({ started: [] as Array<{ key: string, file: File, resolve: () => void, reject: (error: unknown) => void }> }))
vi.mock('@/core/oss/transfer', async (original) => {
  const { TransferCancelled } = await original<typeof import('@/core/oss/transfer')>()
  return {
    TransferCancelled,
    startTransfer: vi.fn((file: File, key: string) => {
      let entry!: (typeof transfers.started)[number]
      const done = new Promise<void>((resolve, reject) => {
        entry = { key, file, resolve, reject }
      })
      transfers.started.push(entry)
      return { done, cancel: () => entry.reject(new TransferCancelled()) }
    }),
  }
})

// Pictures and videos cannot be decoded here; their preparation is scripted per test.
const media = vi.hoisted(() => ({ compress: vi.fn(), cover: vi.fn() }))
vi.mock('@/core/oss/picture', async original => ({
  ...await original<typeof import('@/core/oss/picture')>(),
  pictureSize: vi.fn(async () => ({ width: 40, height: 30 })),
  compressPicture: media.compress,
}))
vi.mock('@/core/oss/video-cover', () => ({ makeVideoCover: media.cover }))

type Emitted = [string, ...unknown[]]

let emitted: Emitted[]
let toasts: string[]
let revoked: string[]
let urls = 0

beforeEach(() => {
  vi.clearAllMocks()
  emitted = []
  toasts = []
  revoked = []
  transfers.started.length = 0
  vi.spyOn(URL, 'createObjectURL').mockImplementation(() => `blob:test/${++urls}`)
  vi.spyOn(URL, 'revokeObjectURL').mockImplementation(url => void revoked.push(url))
  vi.spyOn(console, 'error').mockImplementation(() => {})
  let issued = 0
  api.getUploadToken.mockImplementation(async (kind: string) => ({ code: ResultCode.SUCCESS, message: '', data: { key: `${kind}/${++issued}`, uploadToken: 'tok' } }))
  api.deleteUploadedFile.mockResolvedValue({ code: ResultCode.SUCCESS, message: '', data: null })
  media.compress.mockImplementation(async (file: File) => file)
  media.cover.mockResolvedValue({ blob: new Blob(['png']), width: 288, height: 162, duration: 2 })
})
afterEach(() => {
  vi.useRealTimers()
})

function widget(overrides: Partial<OssFileUploadProps> = {}) {
  const props = reactive<OssFileUploadProps>({
    limit: 1,
    multiple: false,
    modelValue: undefined,
    disable: false,
    accept: 'image/*',
    uploadQuality: undefined,
    autoUpload: true,
    acceptDesc: PICTURE_TYPES,
    uploadType: 'image',
    size: undefined,
    minSize: undefined,
    ...overrides,
  })
  const emit = (event: string, ...args: unknown[]) => void emitted.push([event, ...args])
  const upload = useOssFileUpload(props, emit as never, { toast: text => void toasts.push(text) })
  const input = document.createElement('input')
  input.type = 'file'
  upload.input.value = input
  return { props, upload, input }
}

function file(type: string, bytes = 10, name = 'a'): File {
  return new File(['x'.repeat(bytes)], name, { type })
}

function uploaded(key: string): OssFile {
  return { id: `blob:test/${++urls}`, key, status: 'success', percent: 100, file: file('image/png') }
}

async function settled(): Promise<void> {
  for (let i = 0; i < 5; i++)
    await new Promise(resolve => setTimeout(resolve, 0))
}

const named = (event: string) => emitted.filter(([name]) => name === event).map(([, ...args]) => args)

describe('choosing files', () => {
  it('refuses more files than the list has room for, before any request, and resets the input', async () => {
    const { upload, input } = widget({ limit: 3, modelValue: [uploaded('image/a'), uploaded('image/b')] })
    Object.defineProperty(input, 'value', { value: 'C:\\fakepath\\a.txt', writable: true })
    await upload.choose([file('text/plain'), file('text/plain')])
    expect(toasts).toEqual(['最多只能上传3个文件'])
    expect(named('errorMsg')).toEqual([['最多只能上传3个文件']])
    expect(api.getUploadToken).not.toHaveBeenCalled()
    expect(input.value).toBe('')
    expect(upload.files.value).toHaveLength(2)
  })

  it('uploads several files at once when they fit', async () => {
    const { upload } = widget({ limit: 3, multiple: true, uploadType: 'file' })
    const done = upload.choose([file('text/plain', 10, 'a.txt'), file('text/plain', 10, 'b.txt')])
    await settled()
    // Both run before either finishes.
    expect(transfers.started.map(entry => entry.file.name)).toEqual(['a.txt', 'b.txt'])
    transfers.started.forEach(entry => entry.resolve())
    await done
    expect(upload.files.value.map(item => item.status)).toEqual(['success', 'success'])
    expect(named('submit').at(-1)?.[1]).toEqual(['file/1', 'file/2'])
  })

  it.each([
    ['disabled', { disable: true }, []],
    ['without automatic upload', { autoUpload: false }, [['onChange', [expect.any(File)]]]],
  ])('only reports the choice when %s', async (_case, props, events) => {
    const { upload } = widget(props)
    await upload.choose([file('image/png')])
    expect(emitted).toEqual(events)
    expect(upload.files.value).toEqual([])
    expect(api.getUploadToken).not.toHaveBeenCalled()
  })

  it('with a limit of one, lets the earlier file go and uploads the new one', async () => {
    const earlier = uploaded('image/old')
    const { upload } = widget({ modelValue: [earlier] })
    const done = upload.choose([file('text/plain', 10, 'new.txt'), file('text/plain', 10, 'ignored.txt')])
    await settled()
    transfers.started[0].resolve()
    await done
    expect(revoked).toContain(earlier.id)
    expect(api.deleteUploadedFile).not.toHaveBeenCalled()
    expect(upload.files.value.map(item => item.file?.name)).toEqual(['new.txt'])
    expect(named('submit').at(-1)?.slice(0, 2)).toEqual(['image/1', ['image/1']])
  })
})

describe('size limits', () => {
  // 1 KiB at most, 100 bytes at least.
  const limits = { size: 1024, minSize: 100, accept: '*/*' }

  it.each([
    ['a plain file over the limit', file('text/plain', 2048), '文件大小不能超过1.00 KB'],
    ['a video under the minimum', file('video/mp4', 10), '文件大小不能小于100 B'],
    ['a GIF, which is sent unchanged', file('image/gif', 2048), '文件大小不能超过1.00 KB'],
  ])('refuses %s before asking for a token', async (_case, chosen, text) => {
    const { upload } = widget(limits)
    await upload.choose([chosen])
    expect(toasts).toEqual([text])
    expect(api.getUploadToken).not.toHaveBeenCalled()
    expect(upload.files.value).toEqual([])
  })

  it('lets a large picture through to compression and refuses it only when still too large', async () => {
    media.compress.mockImplementation(async (picture: File) => new File(['x'.repeat(1500)], picture.name, { type: picture.type }))
    const { upload } = widget(limits)
    await upload.choose([file('image/jpeg', 4096)])
    expect(media.compress).toHaveBeenCalledOnce()
    expect(toasts).toEqual(['文件大小不能超过1.00 KB'])
    expect(transfers.started).toEqual([])
  })
})

describe('upload failures', () => {
  it.each([
    ['a storage error with a code', { code: 413 }, '请求资源大小大于指定的最大值！', 'warning'],
    ['a storage code the table lacks', { code: 999 }, '上传失败，请稍后再试！', 'warning'],
    ['a failure without a code', new Error('socket hang up'), '上传失败，稍后再试！', 'exception'],
  ])('tells of %s', async (_case, error, text, status) => {
    const { upload } = widget({ uploadType: 'file', accept: '*/*' })
    const done = upload.choose([file('text/plain')])
    await settled()
    transfers.started[0].reject(error)
    await done
    expect(named('errorMsg')).toEqual([[text]])
    expect(toasts).toEqual([text])
    expect(upload.files.value[0].status).toBe(status)
    expect(named('submit')).toEqual([])
  })

  it.each([
    ['the picture cannot be re-encoded', file('image/png'), () => media.compress.mockRejectedValue(new Error('decode')), '图片压缩失败，请稍后再试！'],
    ['the video has no cover', file('video/mp4'), () => media.cover.mockRejectedValue(new Error('视频加载失败: 未知错误')), '视频封面获取失败，请稍后再试！'],
    ['the token is refused', file('image/png'), () => api.getUploadToken.mockResolvedValue({ code: 40001, message: '登录已过期', data: null }), '登录已过期'],
  ])('tells when %s, before anything is transferred', async (_case, chosen, arrange, text) => {
    arrange()
    const { upload } = widget({ accept: '*/*' })
    await upload.choose([chosen])
    expect(named('errorMsg')).toEqual([[text]])
    expect(transfers.started).toEqual([])
  })

  it('asks for the token of the widget\'s kind, and marks a refused token as a warning', async () => {
    api.getUploadToken.mockResolvedValue({ code: 40001, message: '登录已过期', data: null })
    const { upload } = widget({ uploadType: 'font', accept: '*/*' })
    await upload.choose([file('font/woff2')])
    expect(api.getUploadToken).toHaveBeenCalledWith('font', expect.anything())
    expect(upload.files.value[0].status).toBe('warning')
  })
})

describe('completion', () => {
  it('puts a video\'s cover first under a picture key, then emits the list and keys', async () => {
    const { upload, input } = widget({ limit: 2, accept: 'video/*', uploadType: 'video' })
    Object.defineProperty(input, 'value', { value: 'C:\\fakepath\\clip.mp4', writable: true })
    const done = upload.choose([file('video/mp4', 10, 'clip.mp4')])
    await settled()
    expect(transfers.started.map(entry => entry.file.name)).toEqual(['cover.png'])
    transfers.started[0].resolve()
    await settled()
    transfers.started[1].resolve()
    await done
    const [item] = upload.files.value
    expect(transfers.started.map(entry => entry.key)).toEqual(['image/2', 'video/1'])
    expect(item.children?.[0].key).toBe('image/2')
    expect(input.value).toBe('')
    expect(named('update:modelValue')).toEqual([[[item]]])
    expect(named('submit')).toEqual([['video/1', ['video/1'], [item]]])
  })
})

describe('removing', () => {
  it('cancels a running upload without deleting anything', async () => {
    const { upload } = widget({ uploadType: 'file', accept: '*/*' })
    const done = upload.choose([file('text/plain')])
    await settled()
    const [item] = upload.files.value
    await upload.remove(item)
    await done
    expect(api.deleteUploadedFile).not.toHaveBeenCalled()
    expect(revoked).toContain(item.id)
    expect(toasts).toEqual([])
    expect(named('submit')).toEqual([['', [], []]])
  })

  it('deletes an uploaded item with its cover and keeps the others', async () => {
    const cover = uploaded('image/cover')
    const video = { ...uploaded('video/clip'), children: [cover] }
    const other = uploaded('image/other')
    const { upload } = widget({ limit: 3, modelValue: [video, other] })
    await upload.remove(upload.files.value[0])
    expect(api.deleteUploadedFile.mock.calls.map(call => call[0]).sort()).toEqual(['image/cover', 'video/clip'])
    expect(upload.files.value).toEqual([other])
    expect(named('update:modelValue')).toEqual([[[other]]])
    expect(named('submit')).toEqual([['', ['image/other'], [other]]])
  })

  it('replaces the item an edit asked for, leaving the others', async () => {
    const first = uploaded('image/first')
    const second = uploaded('image/second')
    const { upload, input } = widget({ limit: 2, modelValue: [first, second], uploadType: 'file', accept: '*/*' })
    vi.spyOn(input, 'click').mockImplementation(() => {})
    await upload.edit(first)
    const done = upload.choose([file('text/plain', 10, 'new.txt')])
    await settled()
    transfers.started[0].resolve()
    await done
    expect(upload.files.value.map(item => item.key)).toEqual(['image/second', 'file/1'])
    expect(revoked).toContain(first.id)
  })

  it('frees every handle when the widget goes away', async () => {
    const { upload } = widget({ limit: 2, uploadType: 'file', accept: '*/*' })
    const done = upload.choose([file('text/plain')])
    await settled()
    const running = upload.files.value[0]
    upload.dispose()
    await done
    expect(revoked).toEqual([running.id])
    expect(api.deleteUploadedFile).not.toHaveBeenCalled()
  })
})

describe('the file chooser', () => {
  it('holds extra attributes for one opening only', async () => {
    vi.useFakeTimers()
    const { upload, input } = widget()
    const click = vi.spyOn(input, 'click').mockImplementation(() => {})
    await upload.openSelector({ capture: 'user' })
    expect(click).toHaveBeenCalledOnce()
    expect(upload.selectorAttrs.value).toEqual({ capture: 'user' })
    vi.advanceTimersByTime(100)
    expect(upload.selectorAttrs.value).toEqual({})
  })

  it.each([
    ['image/*', 'image/png', 'a.png', true],
    ['image/*', 'video/mp4', 'a.mp4', false],
    ['video/mp4, .pdf', 'application/pdf', 'Report.PDF', true],
    ['video/mp4, .pdf', 'video/webm', 'a.webm', false],
    ['', 'text/plain', 'a.txt', true],
  ])('accept %j takes %s: %s', (accept, type, name, expected) => {
    expect(matchesAccept(new File([''], name, { type }), accept)).toBe(expected)
  })
})
