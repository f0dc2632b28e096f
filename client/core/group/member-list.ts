import type { GroupMember } from '../api/group'
import { ChatOfflineType } from '../constants/user'

export interface OnlineChange { userId: string, activeStatus: ChatOfflineType }

/** Online members first; the order among equals stays as the service gave it. */
export function sortOnlineFirst<T extends { activeStatus?: number }>(list: readonly T[]): T[] {
  return [...list].sort((a, b) => (b.activeStatus ?? ChatOfflineType.OFFLINE) - (a.activeStatus ?? ChatOfflineType.OFFLINE))
}

/** Takes each listed user's new state in place; true when any entry changed. */
export function applyOnlineChanges(list: Array<{ userId: string, activeStatus?: number }>, changes: readonly OnlineChange[]): boolean {
  const latest = new Map(changes.map(change => [String(change.userId), change.activeStatus]))
  let changed = false
  for (const member of list) {
    const status = latest.get(String(member.userId))
    if (status !== undefined && member.activeStatus !== status) {
      member.activeStatus = status
      changed = true
    }
  }
  return changed
}

/** Case-insensitive nickname filter; an empty word keeps everyone. */
export function filterMembers(list: readonly GroupMember[], word: string): GroupMember[] {
  const needle = word.trim().toLowerCase()
  return needle ? list.filter(member => (member.nickName ?? '').toLowerCase().includes(needle)) : [...list]
}
