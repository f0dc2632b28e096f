import type { ChatMessage } from './types'
import { describe, expect, it } from 'vitest'
import { emptyRoomCache } from './contact-merge'
import { addToCache, newestServerId, orderedMessages, prependPage, replaceWithFirstPage } from './msg-cache'

function msg(id: number | string, extra: Partial<ChatMessage> = {}): ChatMessage {
  return { fromUser: { userId: '1', nickName: 'a', avatar: '' }, message: { id, roomId: 1, sendTime: 0, type: 1, content: `m${id}` }, ...extra }
}

function cacheOf(...ids: Array<number | string>) {
  const cache = emptyRoomCache()
  ids.forEach(id => addToCache(cache, msg(id)))
  return cache
}

const ids = (cache: ReturnType<typeof emptyRoomCache>) => orderedMessages(cache).map(record => record.message.id)

describe('adding a record', () => {
  it('appends a new id once and overwrites a cached copy', () => {
    const cache = cacheOf(1, 2)
    addToCache(cache, { ...msg(2), message: { ...msg(2).message, content: 'edited' } })
    expect(cache.msgIds).toEqual([1, 2])
    expect(cache.msgMap[2]!.message.content).toBe('edited')
  })

  it('puts the service record in the place of the queued one it names', () => {
    const cache = cacheOf(1, 'tmp-a', 'tmp-b')
    addToCache(cache, msg(9, { clientId: 'tmp-a' }))
    expect(cache.msgIds).toEqual([1, 9, 'tmp-b'])
    expect(cache.msgMap['tmp-a']).toBeUndefined()
  })

  it('shows a queued message once when a page already brought its service record', () => {
    const cache = cacheOf(1, 'tmp-a', 9)
    addToCache(cache, msg(9, { clientId: 'tmp-a' }))
    expect(ids(cache)).toEqual([1, 9])
  })

  it('treats a clientId that is not queued like any record', () => {
    const cache = cacheOf(1)
    addToCache(cache, msg(4, { clientId: 'gone' }))
    expect(ids(cache)).toEqual([1, 4])
  })
})

describe('timeline order', () => {
  it.each([
    ['ascending service ids', [30, 4, 12], [4, 12, 30]],
    ['queued messages stay last in queue order', ['tmp-b', 7, 'tmp-a', 3], [3, 7, 'tmp-b', 'tmp-a']],
  ])('%s', (_, added, expected) => {
    expect(ids(cacheOf(...added))).toEqual(expected)
  })

  it('a pushed message lands after the older ones but before queued sends', () => {
    const cache = cacheOf(1, 'tmp-a')
    ids(cache)
    addToCache(cache, msg(2))
    expect(ids(cache)).toEqual([1, 2, 'tmp-a'])
  })
})

describe('pages', () => {
  it('an older page adds only the ids it lacks, in front, and refreshes cached copies', () => {
    const cache = cacheOf(5, 6)
    prependPage(cache, [msg(3), msg(4), { ...msg(5), message: { ...msg(5).message, content: 'fresh' } }])
    expect(cache.msgIds).toEqual([3, 4, 5, 6])
    expect(cache.msgMap[5]!.message.content).toBe('fresh')
  })

  it('a reload keeps queued and failed sends after the first page', () => {
    const cache = cacheOf(1, 2, 'tmp-a')
    replaceWithFirstPage(cache, [msg(10), msg(11)])
    expect(ids(cache)).toEqual([10, 11, 'tmp-a'])
  })

  it.each([
    ['newest service id', [3, 8, 5], 8],
    ['temporary ids never count', [3, 'tmp-z'], 3],
    ['nothing cached', [], undefined],
  ])('%s', (_, added, newest) => {
    expect(newestServerId(cacheOf(...added))).toBe(newest)
  })
})
