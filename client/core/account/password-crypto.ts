/** Stored form of an encrypted password: initialisation vector and cipher text as byte lists. */
export interface SealedPassword { iv: number[], data: number[] }

const IV_BYTES = 12
const PBKDF2_ITERATIONS = 100000

function encoder(): TextEncoder {
  if (typeof TextEncoder === 'undefined')
    throw new Error('TextEncoder is not supported in this environment.')
  return new TextEncoder()
}

function decoder(): TextDecoder {
  if (typeof TextDecoder === 'undefined')
    throw new Error('TextDecoder is not supported in this environment.')
  return new TextDecoder()
}

function subtle(missing: string): SubtleCrypto {
  const api = globalThis.crypto?.subtle
  if (!api)
    throw new Error(missing)
  return api
}

/** The earlier form's key: PBKDF2 over the account, used as pass phrase and salt alike. */
export async function accountDerivedKey(account: string): Promise<CryptoKey> {
  const api = subtle('Web Crypto API is not supported in this environment.')
  const phrase = encoder().encode(account)
  const base = await api.importKey('raw', phrase, 'PBKDF2', false, ['deriveKey'])
  return api.deriveKey(
    { name: 'PBKDF2', salt: phrase, iterations: PBKDF2_ITERATIONS, hash: 'SHA-256' },
    base,
    { name: 'AES-GCM', length: 256 },
    false,
    ['encrypt', 'decrypt'],
  )
}

export async function sealPassword(password: string, key: CryptoKey): Promise<string> {
  const bytes = encoder().encode(password)
  const api = subtle('Web Crypto API encryption is not supported in this environment.')
  const iv = crypto.getRandomValues(new Uint8Array(IV_BYTES))
  const data = new Uint8Array(await api.encrypt({ name: 'AES-GCM', iv }, key, bytes))
  return JSON.stringify({ iv: [...iv], data: [...data] } satisfies SealedPassword)
}

export async function openPassword(sealed: string, key: CryptoKey): Promise<string> {
  const text = decoder()
  const api = subtle('Web Crypto API decryption is not supported in this environment.')
  const { iv, data } = JSON.parse(sealed) as SealedPassword
  const plain = await api.decrypt({ name: 'AES-GCM', iv: new Uint8Array(iv) }, key, new Uint8Array(data))
  return text.decode(plain)
}

/** Opens with the protected key, falling back to the earlier account-derived one; tells which worked. */
export async function openStoredPassword(sealed: string, account: string, key: CryptoKey): Promise<{ password: string, legacy: boolean }> {
  try {
    return { password: await openPassword(sealed, key), legacy: false }
  }
  catch (error) {
    // Only a failed authentication means "other key"; missing APIs would fail the same way again.
    if ((error as Error)?.name !== 'OperationError')
      throw error
    return { password: await openPassword(sealed, await accountDerivedKey(account)), legacy: true }
  }
}
