import type { TextToken } from './text-tokens'
import { describe, expect, it } from 'vitest'
import { linkTarget, shortTitle, tokenizeText } from './text-tokens'

const kinds = (tokens: TextToken[]) => tokens.map(token => `${token.kind}:${token.text}`)

describe('text tokens', () => {
  it.each([
    ['plain text is one token', 'hello', {}, ['text:hello']],
    ['a mention and a link keep their order', '@Bob 看 a.com 吧', {
      mentionList: [{ uid: '2', displayName: '@Bob' }],
      urlContentMap: { 'a.com': { url: 'a.com' } },
    }, ['mention:@Bob', 'text: 看 ', 'url:a.com', 'text: 吧']],
    ['a repeated link is linked each time', 'x.cn and x.cn', {
      urlContentMap: { 'x.cn': { url: 'x.cn' } },
    }, ['url:x.cn', 'text: and ', 'url:x.cn']],
    ['a mention is linked once per user, at its first place', '@Al @Al', {
      mentionList: [{ uid: '1', displayName: '@Al' }, { uid: '1', displayName: '@Al' }],
    }, ['mention:@Al', 'text: @Al']],
    ['at equal starts the mention wins', '@me.com/x', {
      mentionList: [{ uid: '1', displayName: '@me.com' }],
      urlContentMap: { '@me.com/x': { url: '@me.com/x' } },
    }, ['mention:@me.com', 'text:/x']],
    ['the token that starts first wins an overlap', 'see b.io/@Bo', {
      mentionList: [{ uid: '1', displayName: '@Bo' }],
      urlContentMap: { 'b.io/@Bo': { url: 'b.io/@Bo' } },
    }, ['text:see ', 'url:b.io/@Bo']],
    ['names and keys that do not occur are left out', 'nothing', {
      mentionList: [{ uid: '1', displayName: '@Zed' }],
      urlContentMap: { 'z.org': { url: 'z.org' } },
    }, ['text:nothing']],
    ['an address that is not a web page stays text', 'open file:///etc/passwd', {
      urlContentMap: { 'file:///etc/passwd': { url: 'file:///etc/passwd' } },
    }, ['text:open ', 'text:file:///etc/passwd']],
  ])('%s', (_, content, body, expected) => {
    expect(kinds(tokenizeText(content, body))).toEqual(expected)
  })

  it('gives the mention its user and the link its target and title', () => {
    const [mention, , link] = tokenizeText('@Bob x https://e.com/p', {
      mentionList: [{ uid: '7', displayName: '@Bob' }],
      urlContentMap: { 'https://e.com/p': { url: 'https://e.com/p', title: 'Trail map' } },
    })
    expect(mention).toMatchObject({ kind: 'mention', uid: '7' })
    expect(link).toMatchObject({ kind: 'url', href: 'https://e.com/p', title: 'Trail map (https://e.com/p)' })
  })

  it('names an untitled site "未知网站"', () => {
    const [link] = tokenizeText('e.com', { urlContentMap: { 'e.com': { url: 'e.com' } } })
    expect(link).toMatchObject({ href: 'http://e.com', title: '未知网站 (http://e.com)' })
  })

  it.each([
    ['/route', '/route'],
    ['https://a.b/c', 'https://a.b/c'],
    ['a.b/c', 'http://a.b/c'],
  ])('link key %s leads to %s', (key, target) => {
    expect(linkTarget(key)).toBe(target)
  })

  it.each([
    ['abcdefghijklm', 'abcdefgh...jklm'],
    ['abcdefghijkl', 'abcdefghijkl'],
    ['A long title with spaces in it', 'A long title with spaces in it'],
  ])('title %s is shown as %s', (title, shown) => {
    expect(shortTitle(title)).toBe(shown)
  })
})
