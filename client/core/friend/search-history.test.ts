import { describe, expect, it } from 'vitest'
import { forgetWord, rememberWord } from './search-history'

describe('search history', () => {
  it.each([
    ['a new word goes to the front', ['b', 'c'], 'a', ['a', 'b', 'c']],
    ['a known word keeps its one entry', ['a', 'b'], 'b', ['a', 'b']],
    ['a seventh word drops the oldest', ['1', '2', '3', '4', '5', '6'], '7', ['7', '1', '2', '3', '4', '5']],
  ])('%s', (_, history, word, expected) => {
    expect(rememberWord(history, word)).toEqual(expected)
  })

  it('clicking a listed word brings it to the front', () => {
    const history = ['a', 'b', 'c']
    expect(rememberWord(forgetWord(history, 'c'), 'c')).toEqual(['c', 'a', 'b'])
  })
})
