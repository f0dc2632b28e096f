import type { ChatContactServer } from './types'
import { isTrue } from '@/core/constants/user'

type Sortable = Pick<ChatContactServer, 'roomId' | 'pinTime' | 'activeTime'>

/** Pinned first (latest pin on top), then latest activity, then ascending room id. */
export function compareContacts(a: Sortable, b: Sortable): number {
  return (b.pinTime ?? 0) - (a.pinTime ?? 0)
    || (b.activeTime ?? 0) - (a.activeTime ?? 0)
    || a.roomId - b.roomId
}

export function sortContacts<T extends Sortable>(contacts: Iterable<T>): T[] {
  return [...contacts].sort(compareContacts)
}

/** Plain, case-insensitive substring match on the name; the search text is not trimmed. */
export function filterContacts<T extends Pick<ChatContactServer, 'name'>>(contacts: T[], keywords: string): T[] {
  if (!keywords)
    return contacts
  const needle = keywords.toLowerCase()
  return contacts.filter(contact => (contact.name ?? '').toLowerCase().includes(needle))
}

type Countable = Pick<ChatContactServer, 'unreadCount' | 'shieldStatus'>

/** Rooms that count as unread: muted rooms keep their badge but are never counted. */
export function isCountedUnread(contact: Countable): boolean {
  return (contact.unreadCount ?? 0) > 0 && contact.shieldStatus !== isTrue.TRUE
}

export function sumUnread(contacts: Countable[]): number {
  return contacts.reduce((sum, contact) => sum + (contact.unreadCount ?? 0), 0)
}
