import type { VersionNotice } from './version'
import { authHeaders, post } from '../http/request'

export interface VersionPageQuery {
  timeSortKey: 'create' | 'update'
  timeSort: 'desc' | 'asc'
  isLatest?: boolean
  keyword?: string
}

export interface VersionPage {
  total: number
  pages: number
  size: number
  current: number
  records: VersionNotice[]
}

/** One page of the release log, numbered from 1. */
export function getVersionPage(page: number, size: number, query: VersionPageQuery, token: string) {
  return post<VersionPage>(`/res/app/version/${page}/${size}`, query, { headers: authHeaders(token) })
}
