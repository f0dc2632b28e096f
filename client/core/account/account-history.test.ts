import type { HistoryAccount } from './account-history'
import { beforeAll, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { suggestAccounts, useAccountHistory } from './account-history'
import { accountDerivedKey, openPassword, sealPassword } from './password-crypto'

let protectedKey: CryptoKey
const user = (id: string) => ({ id, avatar: `avatar/${id}.png`, nickname: `n${id}` })

beforeAll(async () => {
  protectedKey = await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt'])
})

function history(entries: HistoryAccount[] = []) {
  const list = ref(entries)
  return { list, ...useAccountHistory({ key: async () => protectedKey, entries: list }) }
}

describe('account history', () => {
  it('puts new accounts first, keeps a known one in place, and holds ten', async () => {
    const { list, addAccount } = history()
    for (let n = 1; n <= 10; n++)
      await addAccount({ type: 0, account: `user_${n}`, password: 'secret1', userInfo: user(String(n)) })
    await addAccount({ type: 0, account: 'user_5', password: 'changed', userInfo: user('5') })
    expect(list.value.map(e => e.account)).toEqual(['user_10', 'user_9', 'user_8', 'user_7', 'user_6', 'user_5', 'user_4', 'user_3', 'user_2', 'user_1'])

    await addAccount({ type: 0, account: 'user_11', userInfo: user('11') })
    expect(list.value).toHaveLength(10)
    expect(list.value[0]).toMatchObject({ account: 'user_11', password: undefined })
    expect(list.value.at(-1)?.account).toBe('user_2')
  })

  it.each([
    ['accounts differing in case', [[0, 'Alice_demo'], [0, 'alice_demo']], 2],
    ['the same account under two sign-in types', [[0, 'alice_demo'], [2, 'alice_demo']], 2],
    ['the same account and type twice', [[0, 'alice_demo'], [0, 'alice_demo']], 1],
  ] as const)('%s', async (_case, adds, count) => {
    const { list, addAccount } = history()
    for (const [type, account] of adds)
      await addAccount({ type, account, userInfo: user('1') })
    expect(list.value).toHaveLength(count)
  })

  it.each(['', '   '])('saves nothing for an empty account %j (a code sign-in leaves the field empty)', async (account) => {
    const { list, addAccount } = history()
    await addAccount({ type: 1, account, password: 'secret1', userInfo: user('1') })
    expect(list.value).toEqual([])
  })

  it('stores the password sealed with the protected key, never in the clear', async () => {
    const { list, addAccount, passwordOf } = history()
    await addAccount({ type: 0, account: 'alice_demo', password: 'lumivale123', userInfo: user('1') })
    const stored = list.value[0].password!
    expect(stored).not.toContain('lumivale123')
    const sealed = JSON.parse(stored)
    expect(sealed.iv).toHaveLength(12)
    expect(sealed.data).toHaveLength('lumivale123'.length + 16)
    await expect(openPassword(stored, protectedKey)).resolves.toBe('lumivale123')
    await expect(passwordOf(list.value[0])).resolves.toBe('lumivale123')
  })

  it('reads an entry of the earlier account-derived form and rewrites it in the protected form', async () => {
    const legacy = await sealPassword('oldpass1', await accountDerivedKey('bob_demo'))
    const { list, passwordOf } = history([{ type: 0, account: 'bob_demo', password: legacy, userInfo: user('2'), timestamp: 1 }])

    await expect(passwordOf(list.value[0])).resolves.toBe('oldpass1')

    expect(list.value[0].password).not.toBe(legacy)
    await expect(openPassword(list.value[0].password!, protectedKey)).resolves.toBe('oldpass1')
  })

  it('keeps the stored text of an entry that cannot be opened and logs "解密失败"', async () => {
    const error = vi.spyOn(console, 'error').mockImplementation(() => {})
    const foreign = await sealPassword('x', await crypto.subtle.generateKey({ name: 'AES-GCM', length: 256 }, false, ['encrypt', 'decrypt']))
    const good = await sealPassword('goodpass', protectedKey)
    const { decryptedAccounts } = history([
      { type: 0, account: 'a_user', password: foreign, userInfo: user('1'), timestamp: 1 },
      { type: 0, account: 'b_user', password: good, userInfo: user('2'), timestamp: 2 },
    ])
    const accounts = await decryptedAccounts()
    expect(accounts.map(a => a.password)).toEqual([foreign, 'goodpass'])
    expect(error).toHaveBeenCalledWith('解密失败', expect.anything())
  })

  it.each([
    ['TextEncoder', 'TextEncoder is not supported in this environment.'],
    ['crypto', 'Web Crypto API encryption is not supported in this environment.'],
  ])('without %s encryption fails with its text', async (global, text) => {
    vi.stubGlobal(global, undefined)
    await expect(sealPassword('x', protectedKey)).rejects.toThrow(text)
  })

  it('removes an entry by account', async () => {
    const { list, addAccount, removeAccount } = history()
    await addAccount({ type: 0, account: 'keep_me', userInfo: user('1') })
    await addAccount({ type: 2, account: 'drop_me', userInfo: user('2') })
    removeAccount('drop_me')
    expect(list.value.map(e => e.account)).toEqual(['keep_me'])
  })
})

describe('suggestions', () => {
  const entries = ['xx_alice', 'bob', 'Alice_demo', 'carol_ali'].map(account => ({ type: 0, account, userInfo: user('1'), timestamp: 0 }))

  it.each([
    ['', ['xx_alice', 'bob', 'Alice_demo', 'carol_ali']],
    ['ALI', ['Alice_demo', 'xx_alice', 'carol_ali', 'bob']],
    ['zzz', ['xx_alice', 'bob', 'Alice_demo', 'carol_ali']],
  ])('query "%s"', (query, order) => {
    expect(suggestAccounts(entries, query).map(e => e.account)).toEqual(order)
  })
})
