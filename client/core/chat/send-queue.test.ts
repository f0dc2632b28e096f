import type { SendForm } from './send-form'
import type { QueueEvent, SendMsg } from './send-queue'
import type { ChatMessage } from './types'
import type { OssFile } from '@/core/oss/types'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { MessageType, MsgSendStatus } from '@/core/constants/message'
import { createSendQueue } from './send-queue'
import { deferred as deferredOf } from './test-fixture'

type Reply = Awaited<ReturnType<SendMsg>>
const deferred = () => deferredOf<Reply>()

const flush = () => new Promise(resolve => setTimeout(resolve, 0))

function form(clientId: string, roomId = 7): SendForm {
  return { roomId, msgType: MessageType.TEXT, content: clientId, clientId, body: {} }
}

function record(id: number, clientId: string): ChatMessage {
  return { fromUser: { userId: '1', nickName: 'me', avatar: '' }, message: { id, roomId: 7, sendTime: 1, type: MessageType.TEXT, content: clientId }, clientId }
}

const stored = (id: number, clientId: string) => ({ code: 20000, message: '', data: record(id, clientId) })
const handle = (): OssFile => ({ id: 'blob:x', key: '', status: '', percent: 0 })

let events: QueueEvent[]
let removed: string[]
let released: OssFile[]
let queue: ReturnType<typeof createSendQueue>
/** Every delivery waits here until the test answers it. */
let replies: Map<string, ReturnType<typeof deferred>>
let started: string[]

function add(id: string, options = {}) {
  const reply = deferred()
  replies.set(id, reply)
  queue.addToMessageQueue(1, form(id), () => {
    started.push(id)
    return reply.promise
  }, options)
  return reply
}

beforeEach(() => {
  events = []
  removed = []
  released = []
  started = []
  replies = new Map()
  vi.spyOn(console, 'warn').mockImplementation(() => {})
  queue = createSendQueue({
    buildTemp: (f, id, time) => ({ fromUser: { userId: '1', nickName: 'me', avatar: '' }, message: { id, roomId: f.roomId, sendTime: time, type: f.msgType, content: f.content }, clientId: id }),
    removeTemp: (_roomId, id) => removed.push(id),
    emit: event => events.push(event),
    release: file => released.push(file),
  })
})

const types = () => events.map(event => event.type)

describe('the outgoing queue', () => {
  it('delivers one item at a time in the order queued, past a failure', async () => {
    const a = add('a')
    const b = add('b')
    add('c')
    expect(started).toEqual(['a'])
    a.reject(new Error('offline'))
    await flush()
    expect(started).toEqual(['a', 'b'])
    expect(queue.getMsgQueue('a')?.status).toBe(MsgSendStatus.ERROR)
    b.resolve(stored(2, 'b'))
    await flush()
    expect(started).toEqual(['a', 'b', 'c'])
    expect(queue.isExsistQueue('b')).toBe(false)
    expect(types()).toEqual(['add', 'add', 'add', 'error', 'success'])
  })

  it.each([
    ['a reply with another code', { code: 40001, message: 'refused', data: null }],
    ['no reply at all', undefined],
  ])('keeps the item for retry or deletion after %s', async (_case, reply) => {
    add('a').resolve(reply as Reply)
    await flush()
    expect(queue.getMsgQueue('a')?.status).toBe(MsgSendStatus.ERROR)
    expect(events.at(-1)?.type).toBe('error')
  })

  it('counts a success without a record as delivered and leaves the temporary record', async () => {
    const file = handle()
    const callback = vi.fn()
    add('a', { ossFile: file, callback }).resolve({ code: 20000, message: '', data: null })
    await flush()
    expect(queue.isExsistQueue('a')).toBe(false)
    expect(callback).toHaveBeenCalledWith(undefined)
    expect(removed).toEqual([])
    // The temporary record still shows the local copy until the push replaces it.
    expect(released).toEqual([])
    queue.resolveQueueItem('a', record(5, 'a'))
    expect(released).toEqual([file])
    expect(types()).toEqual(['add', 'success'])
  })

  it.each([
    ['the push before the reply', 'push-first'],
    ['the reply before the push', 'reply-first'],
  ])('resolves once with %s', async (_case, order) => {
    const callback = vi.fn()
    const reply = add('a', { callback })
    add('b')
    if (order === 'push-first')
      queue.resolveQueueItem('a', record(9, 'a'))
    reply.resolve(stored(9, 'a'))
    await flush()
    if (order === 'reply-first')
      queue.resolveQueueItem('a', record(9, 'a'))
    expect(callback).toHaveBeenCalledTimes(1)
    expect(types().filter(type => type === 'success')).toHaveLength(1)
    expect(started).toEqual(['a', 'b'])
  })

  it('retries a failed item under the same id, queued anew at the end', async () => {
    const first = add('a')
    first.reject(new Error('offline'))
    await flush()
    const again = deferred()
    replies.set('a', again)
    queue.retryMessage('a')
    expect(removed).toEqual(['a'])
    expect(queue.getMsgQueue('a')?.status).toBe(MsgSendStatus.SENDING)
    expect(types().slice(-2)).toEqual(['add', 'retry'])
    expect(started).toEqual(['a', 'a'])
  })

  it.each([
    [MsgSendStatus.PENDING, true],
    [MsgSendStatus.ERROR, true],
    [MsgSendStatus.SENDING, false],
  ])('deleting an item in %s: %s', async (status, deletes) => {
    const file = handle()
    const first = add('first')
    add('a', { ossFile: file })
    if (status === MsgSendStatus.ERROR || status === MsgSendStatus.SENDING) {
      first.resolve(stored(1, 'first'))
      await flush()
    }
    if (status === MsgSendStatus.ERROR) {
      replies.get('a')!.reject(new Error('offline'))
      await flush()
    }
    expect(queue.getMsgQueue('a')?.status).toBe(status)
    queue.deleteUnSendMessage('a')
    expect(queue.isExsistQueue('a')).toBe(!deletes)
    expect(removed).toEqual(deletes ? ['a'] : [])
    expect(released).toEqual(deletes ? [file] : [])
  })

  it('never lets a new item take over an id still queued', () => {
    add('a')
    expect(() => queue.addToMessageQueue(2, form('a'), async () => undefined)).toThrow()
    expect(queue.getMsgQueue('a')?.formData.content).toBe('a')
  })

  it('a clear cancels uploads and a late reply changes nothing', async () => {
    const file = handle()
    const reply = add('a', { ossFile: file })
    add('b')
    queue.clearMessageQueue()
    expect(released).toEqual([file])
    reply.resolve(stored(1, 'a'))
    await flush()
    expect(started).toEqual(['a'])
    expect(Object.keys(queue.messageQueue)).toEqual([])
    expect(types()).toEqual(['add', 'add', 'clear'])
  })
})
