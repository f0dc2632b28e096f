import type { Ref } from 'vue'
import { ref } from 'vue'
import { BaseUrlRef } from '../constants/endpoints'
import { ResultCode } from '../constants/result-code'
import { checkEnvelope } from './envelope'
import { showErrorToast } from './toast'
import { joinUrl } from './url'

export type SseStatus = '' | 'connecting' | 'done' | 'error' | 'cancelled'

export interface StreamOptions {
  url: string
  method?: string
  body?: object
  headers?: Record<string, string>
  processData?: (chunk: string) => string
  onSuccess?: (chunk: string) => void
  onComplete?: () => void
  onError?: (error: unknown) => void
  /** A failure while reading shows a toast (default true). */
  showErrorLog?: boolean
}

export interface StreamHandle {
  /** Text accumulated so far. */
  data: Ref<string>
  sseStatus: Ref<SseStatus>
  cancel: () => void
  /** Settles when the request has ended, however it ended. */
  finished: Promise<void>
}

/** Server-sent event framing removed: every "data:" and every newline. */
export function stripEventFraming(chunk: string): string {
  return chunk.replace(/data:/g, '').replace(/\n/g, '')
}

function isAbort(error: unknown): boolean {
  return (error as Error)?.name === 'AbortError'
}

/** Reads a streamed answer chunk by chunk; a JSON envelope instead of a stream is checked and reported. */
export function streamRequest(options: StreamOptions): StreamHandle {
  const { processData = stripEventFraming, showErrorLog = true } = options
  const data = ref('')
  const sseStatus = ref<SseStatus>('')
  let controller: AbortController | undefined = new AbortController()
  const signal = controller.signal

  async function readStream(reader: ReadableStreamDefaultReader<Uint8Array>): Promise<void> {
    const decoder = new TextDecoder('utf-8')
    try {
      for (;;) {
        const { done, value } = await reader.read()
        if (done)
          break
        try {
          const chunk = processData(decoder.decode(value, { stream: true }))
          data.value += chunk
          options.onSuccess?.(chunk)
        }
        catch (error) {
          options.onError?.(error)
          sseStatus.value = 'error'
        }
      }
      options.onComplete?.()
    }
    catch (error) {
      if (!isAbort(error)) {
        options.onError?.(error)
        console.error('stream reading failed:', error)
        if (showErrorLog)
          showErrorToast('流式请求解析失败！')
      }
    }
    finally {
      if (sseStatus.value !== 'cancelled')
        sseStatus.value = 'done'
      controller = undefined
    }
  }

  async function run(): Promise<void> {
    let reader: ReadableStreamDefaultReader<Uint8Array>
    try {
      const response = await fetch(joinUrl(BaseUrlRef, options.url), {
        method: options.method,
        body: options.body ? JSON.stringify(options.body) : undefined,
        headers: { 'Content-Type': 'application/json', 'Accept': '*/*', ...options.headers },
        signal,
      })
      sseStatus.value = ''
      if (!response.ok) {
        console.error('SSE 请求失败:', await response.text())
        throw new Error('请求失败，请稍后重试！')
      }
      if (!response.body)
        throw new Error('请求失败，流式响应体为空！')
      sseStatus.value = 'connecting'
      reader = response.body.getReader()
      if (!(response.headers.get('Content-Type') ?? '').includes('text/event-stream')) {
        const { value } = await reader.read()
        const envelope = JSON.parse(new TextDecoder('utf-8').decode(value))
        if (envelope.code !== ResultCode.SUCCESS) {
          checkEnvelope(envelope)
          sseStatus.value = 'error'
          throw new Error(envelope.message)
        }
        return
      }
    }
    catch (error) {
      if (!isAbort(error)) {
        options.onError?.(error)
        console.error('stream request failed:', error)
      }
      if (sseStatus.value !== 'cancelled')
        sseStatus.value = 'error'
      controller?.abort()
      return
    }
    await readStream(reader)
  }

  function cancel(): void {
    controller?.abort()
    controller = undefined
    sseStatus.value = 'cancelled'
  }

  return { data, sseStatus, cancel, finished: run() }
}
