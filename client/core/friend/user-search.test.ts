import { describe, expect, it, vi } from 'vitest'
import { createUserSearch } from './user-search'

const user = (i: number) => ({ id: String(i), username: `u${i}`, nickname: `n${i}`, avatar: '' })

/** A service whose pages hold `sizes[page - 1]` records and which reports `total`. */
function service(sizes: number[], total: number, lastMark = false) {
  return vi.fn(async (page: number) => ({
    code: 20000,
    message: '',
    data: {
      records: Array.from({ length: sizes[page - 1] ?? 0 }, (_, i) => user(page * 100 + i)),
      total,
      current: page,
      isLast: lastMark && page === sizes.length,
    },
  }))
}

describe('user search paging', () => {
  it.each([
    ['the total is reached', [20, 5], 25, false, 2],
    ['a page comes back empty before the total', [20, 0], 40, false, 2],
    ['the service marks the last page', [20, 3], 99, true, 2],
    ['nothing matches', [0], 0, false, 1],
  ])('stops when %s', async (_, sizes, total, lastMark, requests) => {
    const fetch = service(sizes, total, lastMark)
    const search = createUserSearch(() => 'tok', fetch as never)
    await search.search('ali')
    for (let i = 0; i < 5; i++)
      await search.loadMore()
    expect(fetch).toHaveBeenCalledTimes(requests)
    expect(search.state.isEnd).toBe(true)
    expect(search.state.records).toHaveLength(sizes.reduce((a, b) => a + b, 0))
  })

  it('a new word starts again from page 1 and ignores the old word\'s late page', async () => {
    let release!: () => void
    const slow = new Promise<void>(done => release = done)
    const fetch = vi.fn(async (page: number, _size: number, word: string) => {
      if (word === 'old')
        await slow
      return { code: 20000, message: '', data: { records: [user(word === 'old' ? 1 : 2)], total: 1, current: page } }
    })
    const search = createUserSearch(() => 'tok', fetch as never)
    const old = search.search('old')
    await search.search('new')
    release()
    await old
    expect(search.state.records.map(r => r.id)).toEqual(['2'])
    expect(fetch.mock.calls.map(([page, , word]) => [page, word])).toEqual([[1, 'old'], [1, 'new']])
  })
})
