import { describe, expect, it } from 'vitest'
import { NotificationType } from '@/core/constants/notification'
import { noticeOf } from './notify-rule'

const facts = { userId: '1', mode: NotificationType.SYSTEM, isWeb: false, isVisible: true, isMobile: false, isMuted: (roomId: number) => roomId === 9 }
function push(fromUid: string, roomId = 3, content = 'hi') {
  return { fromUser: { userId: fromUid, nickName: 'Bob', avatar: 'a.png' }, message: { id: 1, roomId, sendTime: 0, type: 1, content } }
}

describe('message notifications', () => {
  it.each([
    ['own message from another device', push('1'), {}],
    ['tray mode', push('2'), { mode: NotificationType.TRAY }],
    ['notifications off', push('2'), { mode: NotificationType.CLOSE }],
    ['muted conversation', push('2', 9), {}],
    ['visible chat in a browser', push('2'), { isWeb: true }],
    ['a friend application without a sender', { unReadCount: 1 }, {}],
  ])('none for %s', (_, payload, change) => {
    expect(noticeOf(payload, { ...facts, ...change })).toBeUndefined()
  })

  it.each([
    ['the raw content', push('2'), {}, { title: 'Bob', body: 'hi', roomId: 3 }],
    ['"消息通知" for a message without text', push('2', 3, ''), {}, { body: '消息通知' }],
    ['the program icon on phones', push('2'), { isMobile: true }, { icon: '/logo.png' }],
    ['a hidden browser tab', push('2'), { isWeb: true, isVisible: false }, { title: 'Bob' }],
    ['a friend application\'s greeting', { fromUser: { userId: '2', nickName: 'Bob', avatar: '' }, message: { content: '加个好友' } }, {}, { body: '加个好友', icon: '/logo.png', roomId: undefined }],
  ])('shows %s', (_, payload, change, expected) => {
    expect(noticeOf(payload, { ...facts, ...change })).toMatchObject(expected)
  })
})
