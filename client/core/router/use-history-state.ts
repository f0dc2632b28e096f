import type { MaybeRefOrGetter, Ref } from 'vue'
import type { LocationQuery, Router } from 'vue-router'
import { useDebounceFn } from '@vueuse/core'
import { onScopeDispose, toValue, watch } from 'vue'
import { useRouter } from 'vue-router'

const SYNC_DEBOUNCE_MS = 50
const OPEN_VALUE = '1'

/** Keys bound in this document; two bindings of one key would fight over the same history entries. */
const boundKeys = new Set<string>()

export interface HistoryStateOptions {
  /** The query key that marks the panel open. */
  stateKey: string
  /** Bound only while this holds (default: always). */
  enabled?: MaybeRefOrGetter<boolean>
  router?: Router
}

function withoutKey(query: LocationQuery, key: string): LocationQuery {
  const { [key]: _removed, ...rest } = query
  return rest
}

/**
 * Binds an open/closed panel to the browser history, so that "back" closes it on narrow windows:
 * opening pushes an entry with `stateKey=1`, closing leaves it, and moving through the history opens
 * or closes the panel.
 */
export function useHistoryState(state: Ref<boolean>, options: HistoryStateOptions): void {
  const { stateKey } = options
  if (boundKeys.has(stateKey)) {
    console.warn(`[useHistoryState] Duplicate registration detected for stateKey "${stateKey}"; this binding is ignored.`)
    return
  }
  boundKeys.add(stateKey)
  onScopeDispose(() => boundKeys.delete(stateKey))

  const router = options.router ?? useRouter()
  const isBound = (): boolean => toValue(options.enabled ?? true)
  const keyInRoute = (): boolean => router.currentRoute.value.query[stateKey] === OPEN_VALUE
  let pushedHere = false

  const followState = useDebounceFn(async (open: boolean) => {
    if (!isBound() || open === keyInRoute())
      return
    const { query } = router.currentRoute.value
    if (open) {
      pushedHere = true
      await router.push({ query: { ...query, [stateKey]: OPEN_VALUE } })
    }
    else if (pushedHere && window.history.length > 1) {
      pushedHere = false
      router.back()
    }
    else {
      await router.replace({ query: withoutKey(query, stateKey) })
    }
  }, SYNC_DEBOUNCE_MS)

  const followRoute = useDebounceFn((open: boolean) => {
    if (!isBound() || open === state.value)
      return
    // "Forward" returns to an entry pushed here before.
    pushedHere = open
    state.value = open
  }, SYNC_DEBOUNCE_MS)

  watch(state, open => void followState(open))
  watch(keyInRoute, open => void followRoute(open))
}
