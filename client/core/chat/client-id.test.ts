import { describe, expect, it } from 'vitest'
import { nextClientId } from './client-id'

describe('temporary ids', () => {
  it('stay unique in a burst within one millisecond and keep the temp_{ms}_ form', () => {
    const ids = Array.from({ length: 500 }, () => nextClientId(1700000000000))
    expect(new Set(ids).size).toBe(ids.length)
    expect(ids.every(id => /^temp_1700000000000_\d+$/.test(id))).toBe(true)
  })
})
