const UNITS = ['B', 'KB', 'MB', 'GB'] as const

/** "0 B", "512 B", "1.5 KB", "20 MB": powers of 1024, at most two decimals, no trailing zeros. */
export function formatBytes(bytes: number): string {
  if (!(bytes > 0))
    return '0 B'
  let size = bytes
  let unit = 0
  while (size >= 1024 && unit < UNITS.length - 1) {
    size /= 1024
    unit++
  }
  return `${Number(size.toFixed(2))} ${UNITS[unit]}`
}

export interface StorageUsage {
  /** bytes */
  size: number
  count: number
}

/** Two bytes per character of every key and value, as the browser keeps them. */
export function webStorageUsage(storage: Storage): StorageUsage {
  let characters = 0
  for (let i = 0; i < storage.length; i++) {
    const key = storage.key(i) ?? ''
    characters += key.length + (storage.getItem(key) ?? '').length
  }
  return { size: characters * 2, count: storage.length }
}

export interface StorageQuota {
  usage: number
  quota: number
}

export async function storageQuota(): Promise<StorageQuota> {
  const estimate = await navigator.storage?.estimate?.()
  return { usage: estimate?.usage ?? 0, quota: estimate?.quota ?? 0 }
}

/** Used and total megabytes, each rounded: "12MB / 2048MB". */
export function quotaText({ usage, quota }: StorageQuota): string {
  const megabytes = (bytes: number) => Math.round(bytes / 1024 / 1024)
  return `${megabytes(usage)}MB / ${megabytes(quota)}MB`
}

export function quotaPercentage({ usage, quota }: StorageQuota): number {
  return quota > 0 ? Math.min(100, Number((usage / quota * 100).toFixed(2))) : 0
}

async function databaseNames(): Promise<string[] | undefined> {
  if (typeof indexedDB === 'undefined' || typeof indexedDB.databases !== 'function')
    return undefined
  const databases = await indexedDB.databases()
  return databases.map(database => database.name).filter((name): name is string => Boolean(name))
}

/**
 * The indexed database: what the estimate counts beyond the other three stores (never below 0),
 * and how many databases there are (one when the browser cannot list them).
 */
export async function indexedDbUsage(usage: number, otherStores: number): Promise<StorageUsage> {
  const size = Math.max(0, usage - otherStores)
  const names = await databaseNames().catch(() => undefined)
  return { size, count: names ? names.length : size > 0 ? 1 : 0 }
}

/** The bodies of every cached response, and the number of caches. */
export async function cacheUsage(): Promise<StorageUsage> {
  if (typeof caches === 'undefined')
    return { size: 0, count: 0 }
  const names = await caches.keys()
  let size = 0
  for (const name of names) {
    const cache = await caches.open(name)
    for (const request of await cache.keys()) {
      const response = await cache.match(request)
      if (response)
        size += (await response.blob()).size
    }
  }
  return { size, count: names.length }
}

/** Empties the storage; answers how many items it held. */
export function clearWebStorage(storage: Storage): number {
  const count = storage.length
  storage.clear()
  return count
}

function deleteDatabase(name: string): Promise<void> {
  return new Promise((resolve, reject) => {
    const request = indexedDB.deleteDatabase(name)
    request.onsuccess = () => resolve()
    request.onerror = () => reject(request.error)
    // Another window still holds it open; it goes once that window lets go.
    request.onblocked = () => resolve()
  })
}

/** Deletes every database of this origin; answers how many. */
export async function clearIndexedDb(): Promise<number> {
  const names = await databaseNames() ?? []
  await Promise.all(names.map(deleteDatabase))
  return names.length
}

/** Deletes every cache of this origin; answers how many. */
export async function clearCaches(): Promise<number> {
  if (typeof caches === 'undefined')
    return 0
  const names = await caches.keys()
  await Promise.all(names.map(name => caches.delete(name)))
  return names.length
}
