import type { EffectScope } from 'vue'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { effectScope, nextTick } from 'vue'
import { storeKey, usePersisted } from './persisted'

const key = storeKey('setting', 'field')
let scope: EffectScope

function persisted<T>(defaultValue: T, merge = false) {
  return scope.run(() => usePersisted(key, defaultValue, { merge }))!
}

/** What another window's write or clear looks like from here. */
function changeInAnotherWindow(changedKey: string | null, newValue: string | null, storageArea: Storage = localStorage) {
  if (storageArea === localStorage) {
    if (changedKey === null)
      localStorage.clear()
    else if (newValue === null)
      localStorage.removeItem(changedKey)
    else
      localStorage.setItem(changedKey, newValue)
  }
  window.dispatchEvent(new StorageEvent('storage', { key: changedKey, newValue, storageArea }))
}

beforeEach(() => {
  localStorage.clear()
  scope = effectScope()
})

afterEach(() => {
  scope.stop()
})

describe('persisted value', () => {
  it('keys store fields as "<store id>:<field>"', () => {
    expect(storeKey('user', 'token')).toBe('user:token')
  })

  it.each([
    ['a string as it is', 'abc', 'abc'],
    ['an empty string', '', ''],
    ['true', true, 'true'],
    ['false', false, 'false'],
    ['a number as decimal text', 1.5, '1.5'],
    ['an object as JSON', { a: 1, b: [true] }, '{"a":1,"b":[true]}'],
    ['a list as JSON', [1, 'x'], '[1,"x"]'],
  ])('writes the default at once: %s', (_case, defaultValue, stored) => {
    const value = persisted(defaultValue)
    expect(localStorage.getItem(key)).toBe(stored)
    expect(value.value).toEqual(defaultValue)
  })

  it.each([
    ['a string', 'default', 'stored', 'stored'],
    ['a boolean', true, 'false', false],
    ['a number', 0, '42', 42],
    ['an object', { a: 1 }, '{"b":2}', { b: 2 }],
    ['a list', [1], '[]', []],
  ])('reads %s stored earlier', (_case, defaultValue, stored, expected) => {
    localStorage.setItem(key, stored)
    expect(persisted(defaultValue).value).toEqual(expected)
    expect(localStorage.getItem(key)).toBe(stored)
  })

  it.each([
    ['a number', 7, 'seven'],
    ['an object', { a: 1 }, '{broken'],
  ])('falls back to the default when %s cannot be read, and says so', (_case, defaultValue, stored) => {
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {})
    localStorage.setItem(key, stored)
    expect(persisted(defaultValue).value).toEqual(defaultValue)
    expect(warn).toHaveBeenCalledWith(expect.stringContaining(key), expect.any(SyntaxError))
  })

  it('replaces the default whole unless declared merged', () => {
    const defaults = { fontSize: 16, audioDevice: 'default' }
    localStorage.setItem(key, '{"fontSize":12}')
    expect(persisted(defaults).value).toEqual({ fontSize: 12 })
    scope.stop()
    scope = effectScope()
    expect(persisted(defaults, true).value).toEqual({ fontSize: 12, audioDevice: 'default' })
  })

  it('rewrites the key on every change, however deep', async () => {
    const value = persisted({ animation: { pageTransition: true }, list: [1] })
    value.value.animation.pageTransition = false
    await nextTick()
    expect(localStorage.getItem(key)).toBe('{"animation":{"pageTransition":false},"list":[1]}')
    value.value.list.push(2)
    await nextTick()
    expect(localStorage.getItem(key)).toBe('{"animation":{"pageTransition":false},"list":[1,2]}')
  })

  it.each([null, undefined])('removes the key when set to %s', async (nothing) => {
    const value = persisted<string | null | undefined>('token')
    value.value = nothing
    await nextTick()
    expect(localStorage.getItem(key)).toBeNull()
  })

  it('picks up a change made in another window, merged when declared so', () => {
    const whole = persisted({ a: 1, b: 2 })
    const merged = scope.run(() => usePersisted('other:field', { a: 1, b: 2 }, { merge: true }))!

    changeInAnotherWindow(key, '{"a":5}')
    changeInAnotherWindow('other:field', '{"a":5}')

    expect(whole.value).toEqual({ a: 5 })
    expect(merged.value).toEqual({ a: 5, b: 2 })
  })

  it('goes back to the default when another window removes the key', async () => {
    const value = persisted(true)
    value.value = false
    await nextTick()
    changeInAnotherWindow(key, null)
    expect(value.value).toBe(true)
  })

  it('resets to the untouched default after a storage-wide clear in another window', async () => {
    const value = persisted({ nested: { count: 0 } })
    value.value.nested.count = 3
    await nextTick()

    changeInAnotherWindow(null, null)
    await nextTick()

    expect(value.value).toEqual({ nested: { count: 0 } })
    expect(localStorage.getItem(key)).toBe('{"nested":{"count":0}}')
  })

  it('ignores changes to other keys and to other storage areas', () => {
    const value = persisted('mine')
    changeInAnotherWindow('setting:other', 'theirs')
    changeInAnotherWindow(key, 'session', sessionStorage)
    changeInAnotherWindow(null, null, sessionStorage)
    expect(value.value).toBe('mine')
  })

  it('stops listening when its owner goes away', () => {
    const value = persisted('mine')
    scope.stop()
    changeInAnotherWindow(key, 'theirs')
    expect(value.value).toBe('mine')
  })
})
