import type { ChatContactPatch } from './types'
import { describe, expect, it } from 'vitest'
import { emptyRoomCache, mergeContact } from './contact-merge'

function stored() {
  return {
    ...mergeContact(undefined, { roomId: 1, name: 'old', text: 'hi', unreadCount: 2 }),
    msgIds: [5],
    msgMap: { 5: { fromUser: { userId: '1', nickName: 'a', avatar: '' }, message: { id: 5, roomId: 1, sendTime: 0, type: 1 } } },
  }
}

describe('merging a conversation', () => {
  it.each<[string, ChatContactPatch, Record<string, unknown>]>([
    ['null never erases', { roomId: 1, name: null, text: 'new' }, { name: 'old', text: 'new' }],
    ['present fields win', { roomId: 1, name: 'renamed', unreadCount: 0 }, { name: 'renamed', unreadCount: 0 }],
    ['absent fields stay', { roomId: 1 }, { name: 'old', unreadCount: 2 }],
  ])('%s', (_, patch, expected) => {
    expect(mergeContact(stored(), patch)).toMatchObject(expected)
  })

  it('keeps the cached timeline of the base, whatever the patch says', () => {
    const merged = mergeContact(stored(), { roomId: 1, msgIds: [], msgMap: {} } as unknown as ChatContactPatch)
    expect(merged.msgIds).toEqual([5])
    expect(Object.keys(merged.msgMap)).toEqual(['5'])
  })

  it('gives a new record the empty cache', () => {
    expect(mergeContact(undefined, { roomId: 7 })).toMatchObject({ roomId: 7, ...emptyRoomCache() })
  })
})
