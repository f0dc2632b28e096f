import { describe, expect, it, vi } from 'vitest'
import { createCursorList, LIST_FRESH_MS } from './cursor-list'

const ok = <T>(data: T) => ({ code: 20000, message: '', data })

/** Pages of two ids each from a list of n; the cursor is the next index. */
function pagedService(n: number) {
  return vi.fn(async ({ cursor }: { pageSize: number, cursor?: string }) => {
    const start = Number(cursor ?? 0)
    const list = Array.from({ length: Math.min(2, n - start) }, (_, i) => start + i)
    const next = start + list.length
    return ok({ list, isLast: next >= n, cursor: next >= n ? null : String(next) })
  })
}

describe('cursor list', () => {
  it('pages with the returned cursor and stops after the last page', async () => {
    const fetch = pagedService(5)
    const pager = createCursorList(fetch, 2)
    for (let i = 0; i < 5; i++)
      await pager.load()
    expect(pager.state.list).toEqual([0, 1, 2, 3, 4])
    expect(fetch).toHaveBeenCalledTimes(3)
    expect(fetch.mock.calls.map(([query]) => query.cursor)).toEqual([undefined, '2', '4'])
  })

  it('runs one load at a time', async () => {
    const fetch = pagedService(10)
    const pager = createCursorList(fetch, 2)
    await Promise.all([pager.load(), pager.load(), pager.load()])
    expect(fetch).toHaveBeenCalledTimes(1)
    expect(pager.state.list).toEqual([0, 1])
  })

  it('keeps the list when a page fails', async () => {
    const fetch = pagedService(10)
    const pager = createCursorList(fetch, 2)
    await pager.load()
    fetch.mockRejectedValueOnce(new Error('offline'))
    await pager.load()
    fetch.mockResolvedValueOnce({ code: 40005, message: 'no', data: null as never })
    await pager.load()
    expect(pager.state.list).toEqual([0, 1])
    expect(pager.state.pageInfo.cursor).toBe('2')
    expect(pager.state.isLoading).toBe(false)
    expect(pager.state.failed).toBe(true)
  })

  it.each([
    ['never loaded', undefined, 1],
    ['loaded a minute ago', 60_000, 0],
    ['loaded just over two minutes ago', LIST_FRESH_MS + 1, 1],
  ])('ensureFresh when %s', async (_, age, reloads) => {
    let clock = 1_000_000
    const fetch = pagedService(3)
    const pager = createCursorList(fetch, 2, () => clock)
    if (age !== undefined) {
      await pager.reload()
      clock += age
      fetch.mockClear()
    }
    await pager.ensureFresh()
    expect(fetch).toHaveBeenCalledTimes(reloads)
    expect(pager.state.list).toEqual([0, 1])
  })
})
