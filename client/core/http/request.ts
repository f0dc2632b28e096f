import type { ApiEnvelope } from './envelope'
import type { QueryParams } from './url'
import { BaseUrlRef } from '../constants/endpoints'
import { isApiEnvelope } from './envelope'
import { joinUrl, withQuery } from './url'

/** A transport failure: an error status, or an answer that is not an envelope. */
export class HttpError extends Error {
  constructor(message: string, readonly status: number, readonly body?: unknown) {
    super(message)
    this.name = 'HttpError'
  }
}

export interface RequestOptions {
  /** Replaces the default header set. */
  headers?: Record<string, string>
}

const defaultHeaders = { accept: 'application/json' }

async function readEnvelope<T>(response: Response): Promise<ApiEnvelope<T>> {
  const text = await response.text()
  let body: unknown
  try {
    body = text ? JSON.parse(text) : undefined
  }
  catch {
    body = text
  }
  if (response.status >= 400)
    throw new HttpError(`HTTP ${response.status}`, response.status, body)
  if (!isApiEnvelope(body))
    throw new HttpError(body === undefined ? 'empty response' : 'response is not an envelope', response.status, body)
  return body as ApiEnvelope<T>
}

/** GET a REST path, the data in the query string; resolves with the envelope whatever its code. */
export async function get<T>(path: string, data: QueryParams = {}, options: RequestOptions = {}): Promise<ApiEnvelope<T>> {
  const url = withQuery(joinUrl(BaseUrlRef, path), data)
  const response = await fetch(url, { method: 'GET', headers: options.headers ?? defaultHeaders })
  return readEnvelope<T>(response)
}
