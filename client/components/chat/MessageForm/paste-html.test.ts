import { describe, expect, it } from 'vitest'
import { hasInputTags, rebuildPastedHtml } from './paste-html'

const bob = { userId: '2', nickName: 'Bob' }
const helper = { userId: '9', nickName: 'Helper' }
const options = { mentions: [bob], robots: [helper], robotAvatarUrl: () => '' }

// What the input would hold: text as it is, tags as [kind:uid:text].
function shown(html: string): string {
  return Array.from(rebuildPastedHtml(html, options).childNodes, (node) => {
    if (node.nodeType === 3)
      return node.textContent
    const element = node as HTMLElement
    return `[${element.className}:${element.dataset.uid}:${element.textContent}]`
  }).join('')
}

// Chromium's copy of the input keeps the tags' classes and data attributes, wrapped in a fragment.
const copied = (inner: string) => `<meta charset="utf-8"><!--StartFragment--><span>${inner}</span><!--EndFragment-->`
const mention = (uid: string, name: string) => `<span class="at-user-tag" contenteditable="false" data-type="at-user" data-uid="${uid}" data-nickname="${name}">@${name}</span>`
const robot = (uid: string, name: string) => `<span class="ai-robot-tag" contenteditable="false" data-type="ai-robot" data-uid="${uid}">${name}</span>`

describe('rebuildPastedHtml', () => {
  it.each([
    ['a mention of a member is a tag again', copied(`hi ${mention('2', 'Bob')}&nbsp;there`), 'hi [at-user-tag:2:@Bob] there'],
    ['a mention of someone not in the room is text', copied(`${mention('7', 'Eve')} hi`), '@Eve hi'],
    ['a robot of the room is a tag again', copied(`${robot('9', 'Helper')} sum`), '[ai-robot-tag:9:Helper] sum'],
    ['a robot not usable here is text', copied(`${robot('5', 'Other')} sum`), 'Other sum'],
    ['line breaks and blocks stay lines', `<div>one ${mention('2', 'Bob')}</div><div>two<br>three</div>`, 'one [at-user-tag:2:@Bob]\ntwo\nthree'],
    ['the break that held the last line open is dropped', copied(`${mention('2', 'Bob')} hi<br>`), '[at-user-tag:2:@Bob] hi'],
    ['markup of the source is not taken over', `<b onclick="x()">bold</b><img src=x onerror="y()"><style>p{}</style><script>z()</script>${mention('2', '<i>Bob</i>')}`, 'bold[at-user-tag:2:@Bob]'],
  ])('%s', (_, html, expected) => {
    expect(shown(html)).toBe(expected)
  })

  it('makes the tag from the room\'s option, not from the pasted attributes', () => {
    const tag = rebuildPastedHtml(mention('2', 'Mallory'), options).firstChild as HTMLElement
    expect([tag.getAttribute('data-nickName'), tag.textContent, tag.contentEditable]).toEqual(['Bob', '@Bob', 'false'])
  })
})

describe('hasInputTags', () => {
  it.each([
    [copied(mention('2', 'Bob')), true],
    [copied(robot('9', 'Helper')), true],
    ['<p>plain <b>text</b></p>', false],
    ['', false],
  ])('%s', (html, expected) => {
    expect(hasInputTags(html)).toBe(expected)
  })
})
