import type { ApiEnvelope } from './envelope'
import type { QueryParams } from './url'
import { BaseUrlRef } from '../constants/endpoints'
import { checkEnvelope, isApiEnvelope } from './envelope'
import { currentSession } from './session'
import { showErrorToast } from './toast'
import { joinUrl, withQuery } from './url'

/** A transport failure: an error status, or an answer that is not an envelope. */
export class HttpError extends Error {
  constructor(message: string, readonly status: number, readonly body?: unknown) {
    super(message)
    this.name = 'HttpError'
  }
}

export interface RequestOptions {
  /** Replaces the whole default header set. */
  headers?: Record<string, string>
  /** Sets the query string (DELETE calls that need one pass it here). */
  params?: QueryParams
  signal?: AbortSignal
}

type Method = 'GET' | 'POST' | 'PUT' | 'DELETE'

const statusToasts: Readonly<Partial<Record<number, string>>> = {
  400: '请求参数错误，请稍后重试！',
  401: '没有权限，拒绝访问！',
  403: '没有权限，拒绝访问！',
  404: '请求地址错误！',
  500: '服务器故障，稍后重试！',
}

/** GETs failing with these statuses (or on the network) are sent once more at once. */
const repeatedStatuses: readonly number[] = [408, 409, 425, 429, 500, 502, 503, 504]

async function parseBody(response: Response): Promise<unknown> {
  const text = await response.text()
  if (!text)
    return undefined
  try {
    return JSON.parse(text)
  }
  catch {
    return text
  }
}

/** Runs on every answer, whatever its status: token refresh, envelope check, status toast. */
async function readEnvelope<T>(response: Response): Promise<ApiEnvelope<T>> {
  const renewedToken = response.headers.get('Authorization')
  if (renewedToken)
    currentSession().renew(renewedToken)
  const body = await parseBody(response)
  if (isApiEnvelope(body))
    checkEnvelope(body)
  if (response.status >= 400 && response.status <= 599) {
    const toast = statusToasts[response.status]
    if (toast)
      showErrorToast(toast)
    throw new HttpError(`HTTP ${response.status}`, response.status, body)
  }
  if (!isApiEnvelope(body))
    throw new HttpError(body === undefined ? 'empty response' : 'response is not an envelope', response.status, body)
  return body as ApiEnvelope<T>
}

/** JSON bodies are declared as such unless the headers already say what they are. */
function withJsonHeaders(headers: Record<string, string>, hasBody: boolean): Record<string, string> {
  if (!hasBody)
    return headers
  const names = Object.keys(headers).map(name => name.toLowerCase())
  return {
    ...(names.includes('content-type') ? {} : { 'content-type': 'application/json' }),
    ...(names.includes('accept') ? {} : { accept: 'application/json' }),
    ...headers,
  }
}

async function send<T>(method: Method, path: string, data: object, options: RequestOptions): Promise<ApiEnvelope<T>> {
  const query = options.params ?? (method === 'GET' ? data as QueryParams : {})
  const url = withQuery(joinUrl(BaseUrlRef, path), query)
  // A form goes as multipart, the browser writing its boundary; any other data as JSON.
  const body = method === 'GET' ? undefined : data instanceof FormData ? data : JSON.stringify(data)
  const init: RequestInit = {
    method,
    headers: withJsonHeaders(options.headers ?? { Authorization: currentSession().token() }, typeof body === 'string'),
    body,
    signal: options.signal,
  }
  const attempt = async () => readEnvelope<T>(await fetch(url, init))
  if (method !== 'GET')
    return attempt()
  try {
    return await attempt()
  }
  catch (error) {
    const repeat = error instanceof HttpError ? repeatedStatuses.includes(error.status) : !options.signal?.aborted
    if (!repeat)
      throw error
    return attempt()
  }
}

/** GET a REST path, the data in the query string; resolves with the envelope whatever its code. */
export function get<T>(path: string, data: QueryParams = {}, options: RequestOptions = {}): Promise<ApiEnvelope<T>> {
  return send<T>('GET', path, data, options)
}

export function post<T>(path: string, data: object = {}, options: RequestOptions = {}): Promise<ApiEnvelope<T>> {
  return send<T>('POST', path, data, options)
}

export function put<T>(path: string, data: object = {}, options: RequestOptions = {}): Promise<ApiEnvelope<T>> {
  return send<T>('PUT', path, data, options)
}

/** DELETE; the data goes to the JSON body, query parameters only through `options.params`. */
export function deleted<T>(path: string, data: object = {}, options: RequestOptions = {}): Promise<ApiEnvelope<T>> {
  return send<T>('DELETE', path, data, options)
}

/** Headers of the REST functions that are handed the token. */
export function authHeaders(token: string): Record<string, string> {
  return { Authorization: token }
}
