import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ChannelStatus } from '@/core/constants/channel-status'
import { resetSignOutGuard } from '@/core/http/session-guard'
import { provideUserSession } from '@/core/user/session-provider'
import { useUserStore } from '@/core/user/store'
import { useWsStore } from './store'
import { createWorkerController } from './worker-controller'

vi.mock('@/core/http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn() }))

/** A browser WebSocket stand-in that opens on the next tick. */
class FakeSocket {
  static opened: FakeSocket[] = []
  onopen: (() => void) | null = null
  onerror: (() => void) | null = null
  onclose: (() => void) | null = null
  onmessage: ((event: { data: string }) => void) | null = null
  sent: string[] = []
  constructor(readonly url: string) {
    FakeSocket.opened.push(this)
    setTimeout(() => this.onopen?.(), 0)
  }

  send(text: string) {
    this.sent.push(text)
  }

  close() {}
}

function fakeWorker() {
  return { postMessage: vi.fn(), terminate: vi.fn(), onmessage: null, onerror: null } as unknown as Worker
}

function signIn(token = 'tok') {
  const user = useUserStore()
  user.token = token
  user.isLogin = true
  return user
}

beforeEach(() => {
  vi.useFakeTimers()
  FakeSocket.opened = []
  vi.stubGlobal('WebSocket', FakeSocket)
  localStorage.clear()
  setActivePinia(createPinia())
  provideUserSession()
  resetSignOutGuard()
  vi.spyOn(console, 'log').mockImplementation(() => {})
})

afterEach(() => {
  vi.useRealTimers()
})

describe('ws store', () => {
  it('without a token closes and opens no socket', async () => {
    await expect(useWsStore().initDefault()).resolves.toBe(false)
    expect(FakeSocket.opened).toHaveLength(0)
  })

  it('connects with the token in the query and sends the heartbeat frame', async () => {
    signIn('abc.def')
    const ws = useWsStore()
    const connected = ws.initDefault()
    await vi.advanceTimersByTimeAsync(0)
    await expect(connected).resolves.toBe(true)
    expect(FakeSocket.opened[0].url).toBe('ws://127.0.0.1:9527/ws/?Authorization=abc.def')
    ws.sendHeart()
    expect(FakeSocket.opened[0].sent).toEqual(['{"type":2,"data":null}'])
    expect(ws.status).toBe(ChannelStatus.OPEN)
  })

  it('a frame with a token failure code signs out; text that is not JSON is dropped', async () => {
    const user = signIn()
    const ws = useWsStore()
    const connected = ws.initDefault(() => ws.onMessage())
    await vi.advanceTimersByTimeAsync(0)
    await connected
    FakeSocket.opened[0].onmessage?.({ data: 'not json' })
    expect(user.isLogin).toBe(true)
    FakeSocket.opened[0].onmessage?.({ data: '{"code":40007,"message":"expired"}' })
    expect(user.isLogin).toBe(false)
  })

  it('a received frame is dispatched to its kind\'s list, and the lists empty on reset', async () => {
    signIn()
    const ws = useWsStore()
    const connected = ws.initDefault(() => ws.onMessage())
    await vi.advanceTimersByTimeAsync(0)
    await connected
    FakeSocket.opened[0].onmessage?.({ data: '{"data":{"type":10,"data":{"roomId":3,"pinTime":5}}}' })
    expect(ws.wsMsgList.pinContactMsg).toEqual([{ roomId: 3, pinTime: 5 }])
    ws.resetMsgList()
    expect(ws.wsMsgList.pinContactMsg).toEqual([])
  })
})

describe('reload throttle', () => {
  it('two reloads 100 ms apart run once at once and once at the end of the 3000 ms window', async () => {
    signIn()
    const workers: Worker[] = []
    const controller = createWorkerController(() => {
      const worker = fakeWorker()
      workers.push(worker)
      return worker
    })
    void controller.reload()
    await vi.advanceTimersByTimeAsync(100)
    void controller.reload()
    await vi.advanceTimersByTimeAsync(2800)
    expect(workers).toHaveLength(1)
    await vi.advanceTimersByTimeAsync(200)
    expect(workers).toHaveLength(2)
    expect(workers[0].terminate).toHaveBeenCalled()
  })

  it('a heart while not open reconnects only when the page is visible', async () => {
    signIn()
    const workers: Worker[] = []
    const controller = createWorkerController(() => {
      const worker = fakeWorker()
      workers.push(worker)
      return worker
    })
    void controller.reload()
    await vi.advanceTimersByTimeAsync(3000)
    await useWsStore().manager?.disconnect()

    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('hidden')
    workers[0].onmessage!({ data: { type: 'heart', data: '20000ms' } } as MessageEvent)
    await vi.advanceTimersByTimeAsync(3000)
    expect(workers).toHaveLength(1)

    vi.spyOn(document, 'visibilityState', 'get').mockReturnValue('visible')
    workers[0].onmessage!({ data: { type: 'heart', data: '20000ms' } } as MessageEvent)
    await vi.advanceTimersByTimeAsync(0)
    expect(workers).toHaveLength(2)
  })

  it('after the channel opens the worker is told the status, the notice kinds and the visibility', async () => {
    signIn()
    const worker = fakeWorker()
    const controller = createWorkerController(() => worker)
    void controller.reload()
    await vi.advanceTimersByTimeAsync(0)
    expect(worker.postMessage).toHaveBeenCalledWith({ status: ChannelStatus.OPEN, noticeType: { 1: true, 4: true }, visible: true })
  })
})
