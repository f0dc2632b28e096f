import type { CursorPage } from '../chat/types'
import type { ApiEnvelope } from '../http/envelope'
import { reactive } from 'vue'
import { ResultCode } from '../constants/result-code'

/** A list shown again after this long is reloaded. */
export const LIST_FRESH_MS = 120_000

export type PageFetch<T> = (query: { pageSize: number, cursor?: string }) => Promise<ApiEnvelope<CursorPage<T>>>

/**
 * A list paged by the service's cursor: `load` appends the next page (one load at a time, none
 * after the last page), `reload` starts over, `ensureFresh` reloads a list never loaded or stale.
 * A failed load leaves the list as it was.
 */
export function createCursorList<T>(fetchPage: PageFetch<T>, pageSize = 10, now: () => number = Date.now) {
  const state = reactive({
    list: [] as T[],
    pageInfo: { cursor: undefined as string | undefined, isLast: false, size: pageSize },
    isLoading: false,
    isReload: false,
    /** the last load failed */
    failed: false,
    lastLoadTime: 0,
  })

  async function load(): Promise<void> {
    if (state.isLoading || state.pageInfo.isLast)
      return
    state.isLoading = true
    try {
      const reply = await fetchPage({ pageSize: state.pageInfo.size, cursor: state.pageInfo.cursor })
      state.failed = reply.code !== ResultCode.SUCCESS
      if (state.failed)
        return
      const list = state.list as T[]
      list.push(...reply.data.list)
      state.pageInfo.isLast = reply.data.isLast
      state.pageInfo.cursor = reply.data.cursor || undefined
    }
    catch (error) {
      state.failed = true
      console.error('list page failed:', error)
    }
    finally {
      state.isLoading = false
    }
  }

  async function reload(): Promise<void> {
    state.pageInfo.cursor = undefined
    state.pageInfo.isLast = false
    state.lastLoadTime = now()
    state.list = []
    state.isReload = true
    try {
      await load()
    }
    finally {
      state.isReload = false
    }
  }

  async function ensureFresh(): Promise<void> {
    if (!state.lastLoadTime || now() - state.lastLoadTime > LIST_FRESH_MS)
      await reload()
  }

  /** Drops the entries the predicate picks, without a request. */
  function remove(picked: (item: T) => boolean): void {
    const typed = state as { list: T[] }
    typed.list = typed.list.filter(item => !picked(item))
  }

  function reset(): void {
    state.list = []
    Object.assign(state.pageInfo, { cursor: undefined, isLast: false })
    state.lastLoadTime = 0
  }

  return { state, load, reload, ensureFresh, remove, reset }
}

export type CursorList<T> = ReturnType<typeof createCursorList<T>>
