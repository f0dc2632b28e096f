import { describe, expect, it } from 'vitest'
import { filterContacts, isCountedUnread, sortContacts, sumUnread } from './contact-order'

function room(roomId: number, fields: { pinTime?: number | null, activeTime?: number, name?: string } = {}) {
  return { roomId, activeTime: 0, name: `room ${roomId}`, ...fields }
}

describe('conversation order', () => {
  it.each([
    ['pinned above any unpinned, whatever the activity', [room(1, { activeTime: 9 }), room(2, { pinTime: 1 })], [2, 1]],
    ['later pin first', [room(1, { pinTime: 5 }), room(2, { pinTime: 7 })], [2, 1]],
    ['null pin counts as unpinned', [room(1, { pinTime: null, activeTime: 3 }), room(2, { activeTime: 4 })], [2, 1]],
    ['latest activity first', [room(1, { activeTime: 1 }), room(2, { activeTime: 2 })], [2, 1]],
    ['equal pin and activity by ascending room id', [room(9, { activeTime: 5 }), room(3, { activeTime: 5 })], [3, 9]],
  ])('%s', (_, contacts, expected) => {
    expect(sortContacts(contacts).map(contact => contact.roomId)).toEqual(expected)
  })
})

describe('conversation search', () => {
  const contacts = [room(1, { name: 'Alice Demo' }), room(2, { name: '岚讯 群' }), room(3, { name: 'bob' })]
  it.each([
    ['', [1, 2, 3]],
    ['alice', [1]],
    ['DEMO', [1]],
    ['讯', [2]],
    [' bob', []],
    ['o', [1, 3]],
  ])('"%s" keeps %j', (keywords, expected) => {
    expect(filterContacts(contacts, keywords).map(contact => contact.roomId)).toEqual(expected)
  })
})

describe('unread totals', () => {
  it.each([
    ['muted rooms keep their count out', [{ unreadCount: 3 }, { unreadCount: 5, shieldStatus: 1 }], 3],
    ['read rooms add nothing', [{ unreadCount: 0 }, { unreadCount: 2, shieldStatus: 0 }], 2],
    ['all muted', [{ unreadCount: 4, shieldStatus: 1 }], 0],
  ])('%s', (_, contacts, total) => {
    expect(sumUnread(contacts.filter(isCountedUnread))).toBe(total)
  })
})
