import type { GroupMemberRecord } from '../api/chat'
import type { GroupMember } from '../api/group'
import type { ApiEnvelope } from '../http/envelope'
import { computed, reactive } from 'vue'
import { ResultCode } from '../constants/result-code'
import { memberCacheFresh } from './room-edit'

export type RoomMember = GroupMember & { username?: string }

/** Asked again at most this often when members keep joining. */
export const MEMBER_RELOAD_SPACING_MS = 1000

type FetchAll = () => Promise<ApiEnvelope<GroupMemberRecord[] | null>>

function memberOf(record: GroupMemberRecord & { roleType?: number }): RoomMember {
  return { ...record, roleType: record.roleType ?? record.role }
}

/**
 * Every member of one room, fetched whole: the mention pop-up, the member panels and the role
 * badges all read this one list, so a join, a leave or a new admin shows in all of them at once.
 * A reload swaps the list only when the answer is in, so entries (and a menu open on one) stay.
 */
export function createRoomMembers(fetchAll: FetchAll, now: () => number = Date.now) {
  const state = reactive({
    list: [] as RoomMember[],
    /** the first load runs */
    isLoading: false,
    /** a load runs while an earlier list is shown */
    isReload: false,
    /** the last load failed */
    failed: false,
    lastLoadTime: 0,
  })
  const byId = computed(() => new Map(state.list.map(member => [String(member.userId), member])))
  let running: Promise<void> | undefined
  let askedAgain = false
  let reloadTimer: ReturnType<typeof setTimeout> | undefined

  async function fetchOnce(): Promise<void> {
    try {
      const reply = await fetchAll()
      state.failed = reply.code !== ResultCode.SUCCESS
      if (!state.failed) {
        state.list = (reply.data ?? []).map(memberOf)
        state.lastLoadTime = now()
      }
    }
    catch (error) {
      state.failed = true
      console.error('member list failed:', error)
    }
  }

  async function loadUntilCurrent(): Promise<void> {
    state.isReload = state.lastLoadTime > 0
    state.isLoading = !state.isReload
    try {
      do {
        askedAgain = false
        await fetchOnce()
      } while (askedAgain)
    }
    finally {
      state.isLoading = false
      state.isReload = false
    }
  }

  /** Asks the service; asked again while a load runs, it loads once more after it, as that answer may predate the change. */
  function reload(): Promise<void> {
    if (running)
      askedAgain = true
    running ??= loadUntilCurrent().finally(() => running = undefined)
    return running
  }

  /** Loads unless a load runs or the list is younger than the cache time. */
  function ensure(): Promise<void> {
    if (running)
      return running
    return memberCacheFresh(state.lastLoadTime, now()) ? Promise.resolve() : reload()
  }

  /** A change of membership: a loaded list is asked again, at most once a second. */
  function reloadSoon(): void {
    if (!state.lastLoadTime || reloadTimer)
      return
    reloadTimer = setTimeout(() => {
      reloadTimer = undefined
      void reload()
    }, Math.max(0, state.lastLoadTime + MEMBER_RELOAD_SPACING_MS - now()))
  }

  /** Drops the members the predicate picks, without a request. */
  function remove(picked: (member: RoomMember) => boolean): void {
    state.list = state.list.filter(member => !picked(member))
  }

  function find(userId: string): RoomMember | undefined {
    return byId.value.get(String(userId))
  }

  function forget(): void {
    clearTimeout(reloadTimer)
    reloadTimer = undefined
  }

  return { state, reload, ensure, reloadSoon, remove, find, forget }
}

export type RoomMembers = ReturnType<typeof createRoomMembers>
