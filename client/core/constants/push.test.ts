import { describe, expect, it } from 'vitest'
import { getPushEvent, getPushListKey, PushListKey, PushType } from './push'

describe('push kinds', () => {
  it.each([
    [1, 'MESSAGE', 'chat-new-msg', 'newMsg'],
    [2, 'ONLINE_OFFLINE_NOTIFY', 'chat-online-offline-notify', 'onlineNotice'],
    [3, 'RECALL', 'chat-recall-notify', 'recallMsg'],
    [4, 'APPLY', 'chat-apply-notify', 'applyMsg'],
    [5, 'MEMBER_CHANGE', 'chat-member-change-notify', 'memberMsg'],
    [6, 'TOKEN_EXPIRED_ERR', 'chat-token-expired-err', 'tokenMsg'],
    [8, 'DELETE', 'chat-delete', 'deleteMsg'],
    [9, 'RTC_CALL', 'chat-rtc-call', 'rtcMsg'],
    [10, 'PIN_CONTACT', 'chat-pin-contact', 'pinContactMsg'],
    [11, 'AI_STREAM', 'chat-ai-msg', 'aiStreamMsg'],
    [12, 'UPDATE_CONTACT_INFO', 'chat-update-contact-info', 'updateContactInfoMsg'],
    [13, 'MSG_REACTION', 'chat-msg-reaction', 'reactionMsg'],
  ])('kind %i (%s) announces "%s" into the list %s', (value, name, event, listKey) => {
    expect(PushType[value]).toBe(name)
    expect(getPushEvent(value)).toBe(event)
    expect(getPushListKey(value)).toBe(listKey)
  })

  it.each([7, 0, 14, -1, 1.5])('kind %s is "chat-other" in the list other', (value) => {
    expect(getPushEvent(value)).toBe('chat-other')
    expect(getPushListKey(value)).toBe('other')
  })

  it('has one list per known kind plus other', () => {
    const knownKinds = Object.values(PushType).filter(value => typeof value === 'number')
    const lists = new Set(knownKinds.map(getPushListKey))
    expect([...lists, PushListKey.other].sort()).toEqual(Object.values(PushListKey).sort())
  })
})
