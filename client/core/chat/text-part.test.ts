import { describe, expect, it } from 'vitest'
import { MessageType } from '@/core/constants/message'
import { RoomType } from '@/core/constants/room'
import { mentionEntriesOf, readInputText, resolveTextPart } from './text-part'

function mention(uid: string, name: string) {
  return `<span class="at-user-tag" contenteditable="false" data-type="at-user" data-uid="${uid}" data-nickName="${name}">@${name}</span>`
}
const robotTag = '<span class="ai-robot-tag" contenteditable="false" data-type="ai-robot" data-uid="9">Bot</span>'
const imageChip = '<div class="image-container" contenteditable="false" data-type="image"><img alt="x"><button>删除图片</button></div>'

function input(html: string): HTMLElement {
  const root = document.createElement('div')
  root.innerHTML = html
  return root
}

describe('reading the input', () => {
  it.each([
    ['plain text', 'hello', 'hello'],
    ['a mention inside text', `hi ${mention('2', 'Bob')} there`, 'hi @Bob there'],
    ['Shift+Enter breaks', 'a<br>b', 'a\nb'],
    ['the trailing placeholder break', 'a<br><br>', 'a\n'],
    ['Enter as a block after text', 'a<div>b</div>', 'a\nb'],
    ['blocks only', '<div>a</div><div>b</div>', 'a\nb'],
    ['an empty line between blocks', '<div>a</div><div><br></div><div>b</div>', 'a\n\nb'],
    ['text after a block', '<div>a</div>b', 'a\nb'],
    ['a mention in a nested block', `a<div><div>${mention('2', 'Bob')} b</div></div>`, 'a\n@Bob b'],
    ['robot tags and chips give nothing', `${robotTag}ask${imageChip}`, 'ask'],
    ['no-break spaces the browser keeps', 'a\u00A0\u00A0b', 'a  b'],
  ])('%s', (_case, html, text) => {
    expect(readInputText(input(html))).toBe(text)
  })

  it('ignores the placeholder break when editing left an empty text node after it', () => {
    const root = input(`a ${mention('2', 'Bob')} b<br>`)
    root.append(document.createTextNode(''))
    expect(readInputText(root)).toBe('a @Bob b')
  })

  it('lists every mention tag, nested ones too', () => {
    expect(mentionEntriesOf(input(`${mention('2', 'Bob')}<div>${mention('3', 'Carol')}</div>`)))
      .toEqual([{ uid: '2', displayName: '@Bob' }, { uid: '3', displayName: '@Carol' }])
  })
})

const robots = [{ userId: '9', nickName: 'Lan' }, { userId: '8', nickName: '小岚' }]
const group = { type: RoomType.GROUP }
const mentions = [{ uid: '2', displayName: '@Bob' }]

describe('the text part', () => {
  it.each([
    ['text with mentions in a group', 'hi @Bob', group, [], { msgType: MessageType.TEXT, content: 'hi @Bob', body: { mentionList: mentions } }],
    ['text in a private room has no mention list', 'hi', { type: RoomType.SELF }, [], { msgType: MessageType.TEXT, content: 'hi', body: {} }],
    ['"/name" and a question', '/lan  what is up ', group, [], { msgType: MessageType.AI_CHAT, content: 'what is up', body: { userIds: ['9'], businessCode: 1 } }],
    ['"/name" alone stays text', '/Lan', group, [], { msgType: MessageType.TEXT, content: '/Lan', body: { mentionList: mentions } }],
    ['an unknown "/name" stays text', '/nobody hi', group, [], { msgType: MessageType.TEXT, content: '/nobody hi', body: { mentionList: mentions } }],
    ['a slash inside a word is no ask', 'a/Lan b', group, [], { msgType: MessageType.TEXT, content: 'a/Lan b', body: { mentionList: mentions } }],
    ['two robots, each once', '/小岚 hi /Lan', group, [robots[0]], { msgType: MessageType.AI_CHAT, content: 'hi', body: { userIds: ['8', '9'], businessCode: 1 } }],
    ['a tagged robot', 'question', group, [robots[1]], { msgType: MessageType.AI_CHAT, content: 'question', body: { userIds: ['8'], businessCode: 1 } }],
    ['an AI room asks its robot', ' hello ', { type: RoomType.AI_CHAT, targetUid: '9' }, [], { msgType: MessageType.AI_CHAT, content: 'hello', body: { userIds: ['9'], businessCode: 1 } }],
  ])('%s', (_case, content, room, askedRobots, expected) => {
    expect(resolveTextPart({ content, mentions, room, robotOptions: robots, askedRobots })).toEqual(expected)
  })
})
