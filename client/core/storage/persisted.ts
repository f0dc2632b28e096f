import type { EffectScope, MaybeRefOrGetter, Ref, WritableComputedRef } from 'vue'
import { useEventListener } from '@vueuse/core'
import { computed, effectScope, onScopeDispose, ref, shallowRef, toValue, watch } from 'vue'

export interface PersistedOptions {
  /** Lay the stored object's fields over the default's instead of replacing it whole. */
  merge?: boolean
  storage?: Storage
}

interface Codec<T> {
  read: (raw: string) => T
  write: (value: T) => string
}

/** Key of a store field: "<store id>:<field>". */
export function storeKey(storeId: string, field: string): string {
  return `${storeId}:${field}`
}

function codecFor<T>(defaultValue: T): Codec<T> {
  switch (typeof defaultValue) {
    case 'string':
      return { read: raw => raw as T, write: String }
    case 'boolean':
      return { read: raw => (raw === 'true') as T, write: String }
    case 'number':
      return {
        read: (raw) => {
          const value = Number(raw)
          if (raw.trim() === '' || Number.isNaN(value))
            throw new SyntaxError(`not a number: ${raw}`)
          return value as T
        },
        write: String,
      }
    default:
      return { read: raw => JSON.parse(raw) as T, write: value => JSON.stringify(value) }
  }
}

function isPlainObject(value: unknown): value is Record<string, unknown> {
  return typeof value === 'object' && value !== null && !Array.isArray(value)
}

/**
 * A reactive value bound to one local-storage key. A missing key gets the default at once; every
 * change, however deep, rewrites the key and setting null or undefined removes it. Changes made in
 * other windows arrive through the storage event; a storage-wide clear resets to the default.
 */
export function usePersisted<T>(key: string, defaultValue: T, options: PersistedOptions = {}): Ref<T> {
  const { merge = false, storage = window.localStorage } = options
  const codec = codecFor(defaultValue)
  // A fresh copy each time, so that changes to the live value never alter the default.
  const freshDefault = (): T => structuredClone(defaultValue)

  function decode(raw: string | null): T {
    if (raw === null)
      return freshDefault()
    try {
      const value = codec.read(raw)
      return merge && isPlainObject(value) && isPlainObject(defaultValue)
        ? { ...freshDefault(), ...value }
        : value
    }
    catch (error) {
      console.warn(`stored value of "${key}" is unreadable, using the default`, error)
      return freshDefault()
    }
  }

  function write(value: T): void {
    if (value === null || value === undefined) {
      storage.removeItem(key)
      return
    }
    const text = codec.write(value)
    if (storage.getItem(key) !== text)
      storage.setItem(key, text)
  }

  const state = ref(decode(storage.getItem(key))) as Ref<T>
  if (storage.getItem(key) === null)
    write(state.value)

  watch(state, write, { deep: true })

  useEventListener(window, 'storage', (event: StorageEvent) => {
    if (event.storageArea !== storage)
      return
    if (event.key === null)
      state.value = freshDefault()
    else if (event.key === key)
      state.value = decode(event.newValue)
  })

  return state
}

/**
 * A persisted value whose key names the signed-in user: when the user changes, the new user's
 * stored value (or the default) is read and later changes go to the new key.
 */
export function usePersistedPerUser<T>(
  keyOf: (userId: string) => string,
  userId: MaybeRefOrGetter<string | number | null | undefined>,
  defaultValue: T,
): WritableComputedRef<T> {
  // Each binding lives in a scope of its own so that the previous user's watchers stop with it.
  const bound = shallowRef<Ref<T>>()
  let scope: EffectScope | undefined
  watch(() => toValue(userId), (id) => {
    scope?.stop()
    scope = effectScope(true)
    bound.value = scope.run(() => usePersisted(keyOf(String(id ?? '')), defaultValue))
  }, { immediate: true })
  onScopeDispose(() => scope?.stop())

  return computed<T>({
    get: () => bound.value!.value,
    set: (value) => {
      bound.value!.value = value
    },
  })
}
