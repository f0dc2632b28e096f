import type { ProfileChanges } from '../api/user'
import { describe, expect, it, vi } from 'vitest'
import { changedFields, createProfileSaver } from './profile-save'

const stored = (): ProfileChanges => ({ nickname: 'Alice', slogan: 'hi', gender: '女', birthday: '' })

describe('profile changes', () => {
  it.each([
    ['only the gender', { ...stored(), gender: '男' }, { gender: '男' }],
    ['a first birthday', { ...stored(), birthday: '2000-02-29' }, { birthday: '2000-02-29' }],
    ['an emptied signature', { ...stored(), slogan: '' }, { slogan: '' }],
    ['nothing', stored(), {}],
  ])('%s', (_, edited, expected) => {
    expect(changedFields(stored(), edited)).toEqual(expected)
  })
})

describe('profile saver', () => {
  function setup(answer: (changes: ProfileChanges) => Promise<{ code: number }>) {
    const record = stored()
    const send = vi.fn(answer)
    const saver = createProfileSaver({ stored: () => record, send, onStored: changes => Object.assign(record, changes) })
    return { record, send, saver }
  }

  it('an edit made during a save is sent after it, compared with what that save stored', async () => {
    let release!: () => void
    const { record, send, saver } = setup(async (changes) => {
      if (changes.nickname === 'Al')
        await new Promise<void>(done => release = done)
      return { code: 20000 }
    })
    const first = saver.save({ ...stored(), nickname: 'Al' })
    const second = saver.save({ ...stored(), nickname: 'Al', slogan: 'new' })
    await Promise.resolve()
    expect(send).toHaveBeenCalledTimes(1)
    release()
    expect(await Promise.all([first, second])).toEqual(['saved', 'saved'])
    expect(send.mock.calls.map(([changes]) => changes)).toEqual([{ nickname: 'Al' }, { slogan: 'new' }])
    expect(record).toEqual({ nickname: 'Al', slogan: 'new', gender: '女', birthday: '' })
  })

  it.each([
    ['an empty nickname is refused without a request', { nickname: ' ' }, 20000, 'refused', 0],
    ['a failed answer stores nothing', { gender: '男' }, 40003, 'failed', 1],
    ['an unchanged value sends nothing', { nickname: 'Alice' }, 20000, 'unchanged', 0],
  ])('%s', async (_, edit, code, outcome, requests) => {
    const { record, send, saver } = setup(async () => ({ code }))
    expect(await saver.save({ ...stored(), ...edit })).toBe(outcome)
    expect(send).toHaveBeenCalledTimes(requests)
    expect(record).toEqual(stored())
  })
})
