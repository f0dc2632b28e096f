import { describe, expect, it, vi } from 'vitest'
import { BaseUrlRef } from '../constants/endpoints'
import { get, HttpError } from './request'

function answer(status: number, body: string) {
  const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => new Response(body, { status }))
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

describe('get', () => {
  it('joins the path to the REST base, puts the data in the query and resolves with the envelope', async () => {
    const fetchMock = answer(200, JSON.stringify({ code: 20000, message: '', data: { list: [] } }))

    const reply = await get('/chat/contact/page', { pageSize: 20, cursor: undefined })

    expect(reply).toEqual({ code: 20000, message: '', data: { list: [] } })
    const [url, init] = fetchMock.mock.calls[0]
    expect(url).toBe(`${BaseUrlRef}chat/contact/page?pageSize=20`)
    expect(init?.method).toBe('GET')
  })

  it('resolves a failure envelope too: callers compare the code themselves', async () => {
    answer(200, JSON.stringify({ code: 40003, message: 'x', data: null }))
    await expect(get('/x')).resolves.toMatchObject({ code: 40003, message: 'x' })
  })

  it('sends the per-call headers instead of the defaults', async () => {
    const fetchMock = answer(200, JSON.stringify({ code: 20000, message: '', data: null }))
    await get('/x', {}, { headers: { Authorization: 'token' } })
    expect(fetchMock.mock.calls[0][1]?.headers).toEqual({ Authorization: 'token' })
  })

  it.each([
    ['an error status, carrying the parsed body', 500, '{"code":40005,"message":"m","data":null}', 500, { code: 40005, message: 'm', data: null }],
    ['an error status without a body', 404, '', 404, undefined],
    ['an empty body', 200, '', 200, undefined],
    ['a body that is not JSON', 200, '<html>', 200, '<html>'],
    ['JSON that is not an envelope', 200, '[1]', 200, [1]],
  ])('fails on %s', async (_case, status, body, errorStatus, errorBody) => {
    answer(status, body)
    const error = await get('/x').catch((e: unknown) => e)
    expect(error).toBeInstanceOf(HttpError)
    expect(error).toMatchObject({ status: errorStatus, body: errorBody })
  })

  it('fails when the network does', async () => {
    vi.stubGlobal('fetch', vi.fn(async () => {
      throw new TypeError('Failed to fetch')
    }))
    await expect(get('/x')).rejects.toThrow('Failed to fetch')
  })
})
