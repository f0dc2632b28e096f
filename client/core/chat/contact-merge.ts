import type { ChatContact, ChatContactPatch, ChatContactServer, RoomMessageCache } from './types'

export const MSG_PAGE_SIZE = 20

/** A fresh timeline cache: nothing loaded, first page next. */
export function emptyRoomCache(): RoomMessageCache {
  return {
    msgMap: {},
    msgIds: [],
    pageInfo: { cursor: undefined, isLast: false, size: MSG_PAGE_SIZE },
    isReload: false,
    isLoading: false,
    isSyncing: false,
    scrollTopSize: 0,
    lastSortedIndex: 0,
  }
}

const cacheFields = Object.keys(emptyRoomCache()) as Array<keyof RoomMessageCache>

/**
 * Lays the present fields of `patch` over `base` (null never erases a stored value) and keeps the
 * base's timeline cache, filling what it lacks with the defaults.
 */
export function mergeContact(base: Partial<ChatContact> | undefined, patch: ChatContactPatch): ChatContact {
  const merged: Record<string, unknown> = { ...base }
  for (const [field, value] of Object.entries(patch)) {
    if (value !== null && value !== undefined && !cacheFields.includes(field as keyof RoomMessageCache))
      merged[field] = value
  }
  const defaults = emptyRoomCache()
  for (const field of cacheFields) {
    if (merged[field] === undefined)
      merged[field] = defaults[field]
  }
  return merged as unknown as ChatContact
}

/** The service fields only, for the records written to local storage. */
export function serverFieldsOf(contact: ChatContact): ChatContactServer {
  const copy: Record<string, unknown> = { ...contact }
  for (const field of cacheFields)
    delete copy[field]
  return copy as unknown as ChatContactServer
}
