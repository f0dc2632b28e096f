import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { BaseUrlRef } from '../constants/endpoints'
import { provideUserSession } from '../user/session-provider'
import { useUserStore } from '../user/store'
import { deleted, get, HttpError, post, put } from './request'
import { resetSignOutGuard } from './session-guard'
import * as toast from './toast'

vi.mock('./toast', () => ({
  showErrorToast: vi.fn(),
  replaceErrorToasts: vi.fn(),
  closeAllToasts: vi.fn(),
}))

const ok = JSON.stringify({ code: 20000, message: '', data: { list: [] } })

/** Answers the calls in turn; the last answer repeats. */
function answers(...replies: Array<[number, string, Record<string, string>?] | Error>) {
  let call = 0
  const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => {
    const reply = replies[Math.min(call++, replies.length - 1)]
    if (reply instanceof Error)
      throw reply
    return new Response(reply[1] || null, { status: reply[0], headers: reply[2] })
  })
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  provideUserSession()
  resetSignOutGuard()
  vi.clearAllMocks()
})

describe('sending', () => {
  it('joins the path, puts GET data in the query and sends the session token bare', async () => {
    const user = useUserStore()
    user.token = 'tok-1'
    user.isLogin = true
    const fetchMock = answers([200, ok])

    await expect(get('/chat/contact/page', { pageSize: 20, cursor: undefined })).resolves.toEqual(JSON.parse(ok))

    const [url, init] = fetchMock.mock.calls[0]
    expect(url).toBe(`${BaseUrlRef}chat/contact/page?pageSize=20`)
    expect(init).toMatchObject({ method: 'GET', body: undefined, headers: { Authorization: 'tok-1' } })
  })

  it('sends an empty Authorization header when nobody is signed in', async () => {
    useUserStore().token = 'stale'
    const fetchMock = answers([200, ok])
    await get('/res/system/constant')
    expect(fetchMock.mock.calls[0][1]?.headers).toEqual({ Authorization: '' })
  })

  it.each([
    ['post', post, 'POST', { a: 1 }, '{"a":1}'],
    ['put', put, 'PUT', { b: [1] }, '{"b":[1]}'],
    ['deleted', deleted, 'DELETE', {}, '{}'],
  ] as const)('%s sends the data as a JSON body', async (_name, verb, method, data, body) => {
    const fetchMock = answers([200, ok])
    await verb('/x?keep=1', data, { headers: { Authorization: 't' } })
    const [url, init] = fetchMock.mock.calls[0]
    expect(url).toBe(`${BaseUrlRef}x?keep=1`)
    expect(init).toMatchObject({ method, body })
    expect(init?.headers).toEqual({ 'Authorization': 't', 'content-type': 'application/json', 'accept': 'application/json' })
  })

  it('a DELETE takes its query only from params', async () => {
    const fetchMock = answers([200, ok])
    await deleted('/chat/x', { id: 1 }, { params: { ids: [1, 2] } })
    expect(fetchMock.mock.calls[0][0]).toBe(`${BaseUrlRef}chat/x?ids=1&ids=2`)
    expect(fetchMock.mock.calls[0][1]?.body).toBe('{"id":1}')
  })

  it('per-call headers replace the whole default set', async () => {
    const fetchMock = answers([200, ok])
    await get('/x', {}, { headers: { Authorization: 'token' } })
    expect(fetchMock.mock.calls[0][1]?.headers).toEqual({ Authorization: 'token' })
  })

  it('takes an Authorization response header as the new token, also on an error status', async () => {
    answers([500, '{"code":40005,"message":"m","data":null}', { Authorization: 'renewed' }])
    await post('/x').catch(() => {})
    expect(useUserStore().token).toBe('renewed')
  })
})

describe('answers', () => {
  it('resolves a failure envelope too: callers compare the code themselves', async () => {
    answers([200, JSON.stringify({ code: 40003, message: 'x', data: null })])
    await expect(get('/x')).resolves.toMatchObject({ code: 40003, message: 'x' })
    expect(toast.replaceErrorToasts).toHaveBeenCalledWith('x')
  })

  it.each([
    ['an error status, carrying the parsed body', 400, '{"code":40005,"message":"m","data":null}', { code: 40005, message: 'm', data: null }, '请求参数错误，请稍后重试！'],
    ['401', 401, '', undefined, '没有权限，拒绝访问！'],
    ['403', 403, '', undefined, '没有权限，拒绝访问！'],
    ['404 without a body', 404, '', undefined, '请求地址错误！'],
    ['a status without a text', 418, '', undefined, undefined],
    ['an empty body', 200, '', undefined, undefined],
    ['a body that is not JSON', 200, '<html>', '<html>', undefined],
    ['JSON that is not an envelope', 200, '[1]', [1], undefined],
  ])('fails on %s', async (_case, status, body, errorBody, statusToast) => {
    answers([status, body])
    const error = await post('/x').catch((e: unknown) => e)
    expect(error).toBeInstanceOf(HttpError)
    expect(error).toMatchObject({ status, body: errorBody })
    if (statusToast)
      expect(toast.showErrorToast).toHaveBeenCalledWith(statusToast)
    else
      expect(toast.showErrorToast).not.toHaveBeenCalled()
  })

  it('an error status whose body is a token failure still signs out', async () => {
    const user = useUserStore()
    user.isLogin = true
    answers([401, '{"code":40002,"message":"bad","data":null}'])
    await expect(post('/x')).rejects.toBeInstanceOf(HttpError)
    expect(user.isLogin).toBe(false)
  })
})

describe('repeating', () => {
  it.each([408, 409, 425, 429, 500, 502, 503, 504])('a GET failing with %i is sent once more', async (status) => {
    const fetchMock = answers([status, ''], [200, ok])
    await expect(get('/x')).resolves.toMatchObject({ code: 20000 })
    expect(fetchMock).toHaveBeenCalledTimes(2)
  })

  it('a GET answered with 503 twice fails after two attempts without a status toast', async () => {
    const fetchMock = answers([503, ''])
    await expect(get('/x')).rejects.toMatchObject({ status: 503 })
    expect(fetchMock).toHaveBeenCalledTimes(2)
    expect(toast.showErrorToast).not.toHaveBeenCalled()
  })

  it('a GET failing on the network is repeated, then fails', async () => {
    const fetchMock = answers(new TypeError('Failed to fetch'))
    await expect(get('/x')).rejects.toThrow('Failed to fetch')
    expect(fetchMock).toHaveBeenCalledTimes(2)
  })

  it.each([400, 401, 404])('a GET failing with %i is not repeated', async (status) => {
    const fetchMock = answers([status, ''])
    await expect(get('/x')).rejects.toBeInstanceOf(HttpError)
    expect(fetchMock).toHaveBeenCalledTimes(1)
  })

  it.each([['post', post], ['put', put], ['deleted', deleted]] as const)('%s is never repeated', async (_name, verb) => {
    const fetchMock = answers([500, ''])
    await expect(verb('/x')).rejects.toMatchObject({ status: 500 })
    expect(fetchMock).toHaveBeenCalledTimes(1)
    expect(toast.showErrorToast).toHaveBeenCalledWith('服务器故障，稍后重试！')
  })
})
