import type { ChatMessage, RoomMessageCache } from './types'

type MsgId = number | string

/** Queued outgoing records carry the client's temporary (string) id until the service names them. */
export function isTemporaryId(id: MsgId): id is string {
  return typeof id === 'string' && !/^\d+$/.test(id)
}

/** Service ids ascending; temporary ids after them, in the order they were queued. */
function compareIds(a: MsgId, b: MsgId): number {
  const aTemp = isTemporaryId(a)
  const bTemp = isTemporaryId(b)
  if (aTemp || bTemp)
    return Number(aTemp) - Number(bTemp)
  return Number(a) - Number(b)
}

/**
 * Adds or replaces a record. A record whose `clientId` names a queued record takes that record's
 * place; otherwise its id is appended once and the record stored (or overwritten).
 */
export function addToCache(cache: RoomMessageCache, record: ChatMessage): void {
  const id = record.message.id
  const clientId = record.clientId
  if (clientId && clientId in cache.msgMap) {
    const index = cache.msgIds.indexOf(clientId)
    // Already listed under its service id (a page got there first): the queued entry just goes.
    const alreadyListed = id in cache.msgMap
    if (index >= 0)
      cache.msgIds.splice(index, 1, ...(alreadyListed ? [] : [id]))
    delete cache.msgMap[clientId]
    cache.msgMap[id] = record
    return
  }
  if (!(id in cache.msgMap))
    cache.msgIds.push(id)
  cache.msgMap[id] = record
}

/** The cached records in timeline order; sorts only when ids were added since the last sort. */
export function orderedMessages(cache: RoomMessageCache): ChatMessage[] {
  if (cache.msgIds.length !== cache.lastSortedIndex) {
    cache.msgIds.sort(compareIds)
    cache.lastSortedIndex = cache.msgIds.length
  }
  return cache.msgIds.map(id => cache.msgMap[id]).filter((record): record is ChatMessage => !!record)
}

/** An older page: new ids go in front in reply order, cached copies are overwritten. */
export function prependPage(cache: RoomMessageCache, list: ChatMessage[]): void {
  const added: MsgId[] = []
  for (const record of list) {
    const id = record.message.id
    if (!(id in cache.msgMap) && !added.includes(id))
      added.push(id)
    cache.msgMap[id] = record
  }
  cache.msgIds.unshift(...added)
}

/** A reload: the first page replaces the service records; queued and failed sends stay at the end. */
export function replaceWithFirstPage(cache: RoomMessageCache, list: ChatMessage[]): void {
  const pending = cache.msgIds.filter(isTemporaryId).map(id => cache.msgMap[id]).filter(Boolean) as ChatMessage[]
  cache.msgMap = {}
  cache.msgIds = []
  cache.lastSortedIndex = 0
  for (const record of [...list, ...pending])
    addToCache(cache, record)
}

/** Newest service id in the cache; temporary ids never count. */
export function newestServerId(cache: RoomMessageCache): number | undefined {
  let newest: number | undefined
  for (const id of cache.msgIds) {
    if (!isTemporaryId(id) && (newest === undefined || Number(id) > newest))
      newest = Number(id)
  }
  return newest
}

/** Drops a record (a queued send that is retried or deleted). */
export function removeFromCache(cache: RoomMessageCache, id: MsgId): void {
  const index = cache.msgIds.indexOf(id)
  if (index >= 0) {
    cache.msgIds.splice(index, 1)
    // Sorted again on the next read, in case ids were appended unsorted before this one.
    cache.lastSortedIndex = -1
  }
  delete cache.msgMap[id]
}
