import type { Ref } from 'vue'
import { useLocalStorage } from '@vueuse/core'
import { effectScope } from 'vue'
import { historyKey } from './history-key'
import { openStoredPassword, sealPassword } from './password-crypto'

export interface HistoryAccount {
  type: number
  account: string
  /** Sealed password text; absent when none was given. */
  password?: string
  userInfo: { id: string, avatar: string, nickname: string }
  timestamp: number
}

export const HISTORY_ACCOUNTS_KEY = 'history-accounts'
const MAX_ACCOUNTS = 10

export interface AccountHistoryOptions {
  key?: () => Promise<CryptoKey>
  /** The stored list; defaults to local storage. */
  entries?: Ref<HistoryAccount[]>
}

let storedEntries: Ref<HistoryAccount[]> | undefined

/** One binding per document that outlives the sign-in form: a save may finish after it has gone. */
function documentEntries(): Ref<HistoryAccount[]> {
  storedEntries ??= effectScope(true).run(() => useLocalStorage<HistoryAccount[]>(HISTORY_ACCOUNTS_KEY, []))!
  return storedEntries
}

export function useAccountHistory(options: AccountHistoryOptions = {}) {
  const key = options.key ?? historyKey
  const entries = options.entries ?? documentEntries()

  /** New accounts go first, a known one (same type and account) keeps its place; ten at most. */
  async function addAccount(entry: { type: number, account: string, password?: string, userInfo: HistoryAccount['userInfo'] }): Promise<void> {
    // A code sign-in leaves the account field empty; such an entry could never be chosen again.
    if (!entry.account.trim())
      return
    const written: HistoryAccount = {
      type: entry.type,
      account: entry.account,
      password: entry.password ? await sealPassword(entry.password, await key()) : undefined,
      userInfo: { id: entry.userInfo.id, avatar: entry.userInfo.avatar, nickname: entry.userInfo.nickname },
      timestamp: Date.now(),
    }
    const list = [...entries.value]
    const at = list.findIndex(item => item.type === entry.type && item.account === entry.account)
    if (at >= 0)
      list[at] = written
    else
      list.unshift(written)
    entries.value = list.slice(0, MAX_ACCOUNTS)
  }

  function removeAccount(account: string): void {
    entries.value = entries.value.filter(item => item.account !== account)
  }

  /** The clear password of an entry; entries of the earlier form are rewritten in the protected one. */
  async function passwordOf(entry: HistoryAccount): Promise<string> {
    if (!entry.password)
      return ''
    const { password, legacy } = await openStoredPassword(entry.password, entry.account, await key())
    if (legacy)
      await addAccount({ ...entry, password })
    return password
  }

  /** Every entry with its password opened; one that cannot be opened keeps its stored text. */
  async function decryptedAccounts(): Promise<HistoryAccount[]> {
    return Promise.all(entries.value.map(async (entry) => {
      try {
        return { ...entry, password: await passwordOf(entry) }
      }
      catch (error) {
        console.error('解密失败', error)
        return entry
      }
    }))
  }

  return { entries, addAccount, removeAccount, passwordOf, decryptedAccounts }
}

/** Suggestions: accounts holding the query earlier come first, the rest keep their order at the end. */
export function suggestAccounts(list: readonly HistoryAccount[], query: string): HistoryAccount[] {
  const needle = query.trim().toLowerCase()
  if (!needle)
    return [...list]
  const rank = (entry: HistoryAccount) => {
    const at = entry.account.toLowerCase().indexOf(needle)
    return at < 0 ? Number.POSITIVE_INFINITY : at
  }
  return list.map((entry, index) => ({ entry, index, rank: rank(entry) }))
    .sort((a, b) => (a.rank === b.rank ? a.index - b.index : a.rank - b.rank))
    .map(({ entry }) => entry)
}
