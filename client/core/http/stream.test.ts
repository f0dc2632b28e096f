import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { BaseUrlRef } from '../constants/endpoints'
import { streamRequest } from './stream'
import * as toast from './toast'

vi.mock('./toast', () => ({
  showErrorToast: vi.fn(),
  replaceErrorToasts: vi.fn(),
  closeAllToasts: vi.fn(),
}))

function streamOf(chunks: string[], failAfter = false) {
  const encoder = new TextEncoder()
  return new ReadableStream<Uint8Array>({
    start(controller) {
      chunks.forEach(chunk => controller.enqueue(encoder.encode(chunk)))
      if (failAfter)
        controller.error(new Error('connection reset'))
      else
        controller.close()
    },
  })
}

function answer(body: ReadableStream<Uint8Array> | string | null, init: ResponseInit) {
  const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => new Response(body, init))
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

const eventStream = { status: 200, headers: { 'Content-Type': 'text/event-stream' } }

beforeEach(() => {
  setActivePinia(createPinia())
  vi.clearAllMocks()
})

describe('stream reader', () => {
  it('accumulates processed chunks and ends "done"', async () => {
    const fetchMock = answer(streamOf(['data:你好\n\n', 'data:世界\n\n']), eventStream)
    const onSuccess = vi.fn()
    const onComplete = vi.fn()
    const handle = streamRequest({ url: '/res/utils/translation/stream', method: 'POST', body: { q: 1 }, headers: { Authorization: 't' }, onSuccess, onComplete })

    await handle.finished
    expect(handle.data.value).toBe('你好世界')
    expect(onSuccess.mock.calls).toEqual([['你好'], ['世界']])
    expect(onComplete).toHaveBeenCalledOnce()
    expect(handle.sseStatus.value).toBe('done')
    const [url, init] = fetchMock.mock.calls[0]
    expect(url).toBe(`${BaseUrlRef}res/utils/translation/stream`)
    expect(init).toMatchObject({ method: 'POST', body: '{"q":1}', headers: { 'Content-Type': 'application/json', 'Accept': '*/*', 'Authorization': 't' } })
  })

  it('a JSON error envelope instead of a stream ends "error" with the envelope\'s message shown', async () => {
    answer('{"code":40003,"message":"text too long","data":null}', { status: 200, headers: { 'Content-Type': 'application/json' } })
    const onError = vi.fn()
    const handle = streamRequest({ url: '/x', method: 'POST', onError })
    await handle.finished
    expect(handle.sseStatus.value).toBe('error')
    expect(onError.mock.calls[0][0]).toMatchObject({ message: 'text too long' })
    expect(toast.replaceErrorToasts).toHaveBeenCalledWith('text too long')
  })

  it('a successful JSON envelope ends without data, still "connecting"', async () => {
    answer('{"code":20000,"message":"","data":null}', { status: 200, headers: { 'Content-Type': 'application/json' } })
    const handle = streamRequest({ url: '/x', method: 'POST' })
    await handle.finished
    expect([handle.sseStatus.value, handle.data.value]).toEqual(['connecting', ''])
  })

  it.each([
    ['an error status', 'nope', { status: 500 }, '请求失败，请稍后重试！'],
    ['no body', null, { status: 200 }, '请求失败，流式响应体为空！'],
  ])('%s fails with its text', async (_case, body, init, text) => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    answer(body, init)
    const onError = vi.fn()
    const handle = streamRequest({ url: '/x', onError })
    await handle.finished
    expect(handle.sseStatus.value).toBe('error')
    expect(onError.mock.calls[0][0]).toMatchObject({ message: text })
  })

  it('a reading failure calls onError and shows the toast unless told not to', async () => {
    vi.spyOn(console, 'error').mockImplementation(() => {})
    for (const showErrorLog of [true, false]) {
      vi.clearAllMocks()
      answer(streamOf(['data:a'], true), eventStream)
      const onError = vi.fn()
      const handle = streamRequest({ url: '/x', onError, showErrorLog })
      await handle.finished
      expect(onError).toHaveBeenCalledOnce()
      expect(handle.sseStatus.value).toBe('done')
      expect(vi.mocked(toast.showErrorToast).mock.calls).toEqual(showErrorLog ? [['流式请求解析失败！']] : [])
    }
  })

  it('cancel aborts without calling onError', async () => {
    vi.stubGlobal('fetch', vi.fn((_url: string, init?: RequestInit) => new Promise((_resolve, reject) => {
      init?.signal?.addEventListener('abort', () => reject(new DOMException('aborted', 'AbortError')))
    })))
    const onError = vi.fn()
    const handle = streamRequest({ url: '/x', onError })
    handle.cancel()
    await handle.finished
    expect(handle.sseStatus.value).toBe('cancelled')
    expect(onError).not.toHaveBeenCalled()
  })
})
