import { readFileSync } from 'node:fs'
import { resolve } from 'node:path'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'

const source = readFileSync(resolve(__dirname, '../../assets/useWsWorker.js'), 'utf8')

/** Runs the worker script against a stand-in of its global scope. */
function startWorker() {
  const posted: unknown[] = []
  const scope: { onmessage?: (event: { data: unknown }) => void, postMessage: (message: unknown) => void } = {
    postMessage: message => posted.push(message),
  }
  // eslint-disable-next-line no-new-func
  new Function('globalThis', source)(scope)
  return { posted, send: (data: unknown) => scope.onmessage!({ data }) }
}

const types = (posted: unknown[]) => posted.map(message => (message as { type: string }).type)

beforeEach(() => {
  vi.useFakeTimers()
})

afterEach(() => {
  vi.useRealTimers()
})

describe('heartbeat worker', () => {
  it('an open channel gets a heart every 20000 ms with the elapsed time', () => {
    const { posted, send } = startWorker()
    send({ status: 1, noticeType: { 1: true }, visible: true })
    expect(posted).toEqual([{ type: 'log', data: 'Web Worker 初始化，ws状态：1 {"1":true}，可见：true' }])
    vi.advanceTimersByTime(19999)
    expect(types(posted)).toEqual(['log'])
    vi.advanceTimersByTime(1)
    vi.advanceTimersByTime(20000)
    expect(posted.slice(1)).toEqual([{ type: 'heart', data: '20000ms' }, { type: 'heart', data: '20000ms' }])
  })

  it.each([
    ['visible', true, ['log', 'reload']],
    ['hidden', false, ['log']],
  ])('a channel that is not open asks for a reload only when %s', (_case, visible, expected) => {
    const { posted, send } = startWorker()
    send({ status: 2, noticeType: {}, visible })
    vi.advanceTimersByTime(60000)
    expect(types(posted)).toEqual(expected)
  })

  it('visibility messages change only the visibility', () => {
    const { posted, send } = startWorker()
    send({ type: 'visibility', visible: false })
    expect(posted).toEqual([])
    send({ status: 3, noticeType: {} })
    expect(types(posted)).toEqual(['log'])
    send({ type: 'visibility', visible: true })
    send({ status: 3, noticeType: {} })
    expect(types(posted)).toEqual(['log', 'log', 'reload'])
  })

  it('a later status that is not open stops the heartbeat', () => {
    const { posted, send } = startWorker()
    send({ status: 1, noticeType: {}, visible: true })
    send({ status: 2, noticeType: {}, visible: false })
    vi.advanceTimersByTime(60000)
    expect(types(posted)).toEqual(['log', 'log'])
  })
})
