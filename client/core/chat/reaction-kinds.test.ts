import { describe, expect, it } from 'vitest'
import { quickReactions, REACTION_KINDS, reactionKind, reactorNames } from './reaction-kinds'

describe('reaction kinds', () => {
  it.each([
    [false, ['thumbs_up', 'ok_hand', 'pray', 'clap', 'thumbs_down', 'fire']],
    [true, ['thumbs_up']],
  ])('the tool bar offers the highest ranked (narrow %s)', (narrow, keys) => {
    expect(quickReactions(narrow).map(kind => kind.key)).toEqual(keys)
  })

  it('draws every kind by a fluent emoji icon, one kind per key', () => {
    expect(new Set(REACTION_KINDS.map(kind => kind.key)).size).toBe(24)
    expect(REACTION_KINDS.every(kind => kind.icon.startsWith('i-fluent-emoji:'))).toBe(true)
    expect(reactionKind('heart')?.label).toBe('爱心')
    expect(reactionKind('unknown')).toBeUndefined()
  })

  it('names the user "我" and others by the resolver, in reaction order', () => {
    const names: Record<string, string> = { 2: 'Bob', 3: 'Carol' }
    expect(reactorNames(['2', '1', '3'], '1', id => names[id] ?? id)).toBe('Bob、我、Carol')
  })
})
