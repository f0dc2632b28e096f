import { describe, expect, it } from 'vitest'
import { greetingRefusal, relationshipOf, userActions } from './relationship'

describe('user panel buttons', () => {
  it.each([
    ['oneself, even when listed as a friend', '7', '7', true, []],
    ['oneself with ids of different types', '7', 7, false, []],
    ['a friend', '7', '8', true, ['delete', 'message']],
    ['anyone else', '7', '8', false, ['apply']],
  ])('%s', (_, viewer, user, isFriend, actions) => {
    expect(userActions(relationshipOf(viewer, String(user), isFriend))).toEqual(actions)
  })
})

describe('greeting rules', () => {
  it.each([
    ['', '申请理由不能为空！'],
    ['   ', '申请理由不能为空！'],
    ['我是 Bob', undefined],
    ['好'.repeat(50), undefined],
    ['好'.repeat(51), '申请理由1-50字符！'],
    ['😀'.repeat(50), undefined],
  ])('%j', (greeting, refusal) => {
    expect(greetingRefusal(greeting)).toBe(refusal)
  })
})
