import { invoke, isDesktopHost } from '@/desktop/host'

/** Name of the history key in the host's credential store and in the browser's database. */
const KEY_NAME = 'account-history-key'
const DB_NAME = 'lumivale-keys'
const STORE_NAME = 'keys'

const AES_GCM = { name: 'AES-GCM', length: 256 } as const

function toBase64(bytes: Uint8Array): string {
  return btoa(String.fromCharCode(...bytes))
}

function fromBase64(text: string): Uint8Array<ArrayBuffer> {
  return Uint8Array.from(atob(text), char => char.charCodeAt(0))
}

/** Desktop: the raw key lives in the user's credential store, never beside the entries. */
async function credentialStoreKey(): Promise<CryptoKey> {
  const stored = await invoke<string | null>('credentials|get', { name: KEY_NAME })
  let raw: Uint8Array<ArrayBuffer>
  if (stored) {
    raw = fromBase64(stored)
  }
  else {
    raw = crypto.getRandomValues(new Uint8Array(32))
    await invoke('credentials|set', { name: KEY_NAME, secret: toBase64(raw) })
  }
  return crypto.subtle.importKey('raw', raw, AES_GCM, false, ['encrypt', 'decrypt'])
}

function request<T>(req: IDBRequest<T>): Promise<T> {
  return new Promise((resolve, reject) => {
    req.onsuccess = () => resolve(req.result)
    req.onerror = () => reject(req.error)
  })
}

async function openKeyDatabase(): Promise<IDBDatabase> {
  const open = indexedDB.open(DB_NAME, 1)
  open.onupgradeneeded = () => open.result.createObjectStore(STORE_NAME)
  return request(open)
}

/** Browser: a non-extractable key object kept in IndexedDB; script can use it but never read it. */
async function indexedDbKey(): Promise<CryptoKey> {
  const db = await openKeyDatabase()
  try {
    const stored = await request(db.transaction(STORE_NAME).objectStore(STORE_NAME).get(KEY_NAME)) as CryptoKey | undefined
    if (stored)
      return stored
    const key = await crypto.subtle.generateKey(AES_GCM, false, ['encrypt', 'decrypt'])
    await request(db.transaction(STORE_NAME, 'readwrite').objectStore(STORE_NAME).put(key, KEY_NAME))
    return key
  }
  finally {
    db.close()
  }
}

let pending: Promise<CryptoKey> | undefined

/** The protected history key, created on first use. */
export function historyKey(): Promise<CryptoKey> {
  pending ??= (isDesktopHost() ? credentialStoreKey() : indexedDbKey()).catch((error) => {
    pending = undefined
    throw error
  })
  return pending
}
