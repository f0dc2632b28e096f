import { describe, expect, it } from 'vitest'
import { encodeQuery, joinUrl, withQuery } from './url'

describe('joinUrl', () => {
  it.each([
    ['http://h/api/', '/res/x', 'http://h/api/res/x'],
    ['http://h/api/', 'res/x', 'http://h/api/res/x'],
    ['http://h/api', '/res/x', 'http://h/api/res/x'],
    ['http://h/api', 'res/x', 'http://h/api/res/x'],
    ['http://h/api//', '//res/x', 'http://h/api/res/x'],
    ['http://h/api/', '/public/font', 'http://h/api/public/font'],
  ])('%s + %s', (base, path, url) => {
    expect(joinUrl(base, path)).toBe(url)
  })
})

describe('query encoding', () => {
  it.each([
    ['undefined values are left out', { a: undefined, b: 1 }, 'b=1'],
    ['null and empty values send the bare name', { a: null, b: '' }, 'a&b'],
    ['numbers and booleans as text', { n: 0, f: 1.5, t: true, no: false }, 'n=0&f=1.5&t=true&no=false'],
    ['one pair per list element, by the same rules', { id: [1, 2, null, undefined, ''] }, 'id=1&id=2&id&id'],
    ['names and values are escaped', { 'a b': '岚讯&x=1' }, 'a%20b=%E5%B2%9A%E8%AE%AF%26x%3D1'],
    ['nothing for an empty list', { id: [] }, ''],
  ])('%s', (_case, params, query) => {
    expect(encodeQuery(params)).toBe(query)
  })

  it.each([
    ['http://h/api/x', 'http://h/api/x?pageSize=20'],
    ['http://h/api/x?type=1', 'http://h/api/x?type=1&pageSize=20'],
    ['http://h/api/x?', 'http://h/api/x?pageSize=20'],
    ['http://h/api/x?type=1&', 'http://h/api/x?type=1&pageSize=20'],
    ['http://h/api/x#top', 'http://h/api/x?pageSize=20#top'],
  ])('keeps what %s already has', (url, expected) => {
    expect(withQuery(url, { pageSize: 20, cursor: undefined })).toBe(expected)
  })

  it('leaves the URL alone when nothing is sent', () => {
    expect(withQuery('http://h/api/x?type=1', { cursor: undefined })).toBe('http://h/api/x?type=1')
  })
})
