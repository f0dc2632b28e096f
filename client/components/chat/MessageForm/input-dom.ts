import { InputTag } from '@/core/chat/text-part'

const ATTRIBUTE_MAX_LENGTH = 100

/** Attribute values lose < > ' " &; long ones are not set at all. */
export function setSafeAttribute(element: Element, name: string, value: string): void {
  const clean = value.replace(/[<>'"&]/g, '')
  if (clean.length < ATTRIBUTE_MAX_LENGTH)
    element.setAttribute(name, clean)
}

export interface TagTarget {
  userId: string
  nickName: string
  avatar?: string
}

export function createMentionTag(target: TagTarget): HTMLElement {
  const tag = document.createElement('span')
  tag.className = InputTag.mention
  tag.contentEditable = 'false'
  setSafeAttribute(tag, 'data-type', 'at-user')
  setSafeAttribute(tag, 'data-uid', target.userId)
  setSafeAttribute(tag, 'data-nickName', target.nickName)
  setSafeAttribute(tag, 'title', `@${target.nickName} (${target.nickName})`)
  tag.textContent = `@${target.nickName}`
  return tag
}

export function createRobotTag(target: TagTarget, avatarUrl: string): HTMLElement {
  const tag = document.createElement('span')
  tag.className = InputTag.robot
  tag.contentEditable = 'false'
  setSafeAttribute(tag, 'data-type', 'ai-robot')
  setSafeAttribute(tag, 'data-uid', target.userId)
  setSafeAttribute(tag, 'data-nickName', target.nickName)
  setSafeAttribute(tag, 'title', `${target.nickName} (${target.nickName})`)
  if (avatarUrl) {
    const avatar = document.createElement('img')
    avatar.src = avatarUrl
    avatar.alt = ''
    tag.append(avatar)
  }
  tag.append(target.nickName || '未知机器人')
  return tag
}

/** The selection's range when it lies inside the input. */
export function rangeIn(input: HTMLElement): Range | undefined {
  const selection = window.getSelection()
  if (!selection?.rangeCount)
    return undefined
  const range = selection.getRangeAt(0)
  return input.contains(range.startContainer) ? range : undefined
}

export function caretToEnd(input: HTMLElement): void {
  const range = document.createRange()
  range.selectNodeContents(input)
  range.collapse(false)
  const selection = window.getSelection()
  selection?.removeAllRanges()
  selection?.addRange(range)
}

function placeCaretAfter(node: Node): void {
  const range = document.createRange()
  range.setStartAfter(node)
  range.collapse(true)
  const selection = window.getSelection()
  selection?.removeAllRanges()
  selection?.addRange(range)
}

/** Inserts the element and a space at the caret (the end when the caret is elsewhere); caret after the space. */
export function insertAtCaret(input: HTMLElement, element: Node): void {
  let range = rangeIn(input)
  if (!range) {
    caretToEnd(input)
    range = rangeIn(input)!
  }
  range.deleteContents()
  const space = document.createTextNode(' ')
  range.insertNode(space)
  range.insertNode(element)
  placeCaretAfter(space)
}

/** Puts the nodes at the caret (the end when the caret is elsewhere), replacing the selection; caret after them. */
export function insertNodesAtCaret(input: HTMLElement, nodes: DocumentFragment): void {
  const last = nodes.lastChild
  if (!last)
    return
  let range = rangeIn(input)
  if (!range) {
    caretToEnd(input)
    range = rangeIn(input)!
  }
  range.deleteContents()
  range.insertNode(nodes)
  placeCaretAfter(last)
}

/** Text of the input from its start up to the caret. */
export function textBeforeCaret(input: HTMLElement): string {
  const range = rangeIn(input)
  if (!range)
    return ''
  const before = document.createRange()
  before.selectNodeContents(input)
  before.setEnd(range.startContainer, range.startOffset)
  return before.toString()
}

/**
 * Replaces the typed trigger right before the caret ("@" or "/" and what follows, no white space,
 * at most 50 characters in all) by the element and a space.
 */
export function replaceTrigger(input: HTMLElement, trigger: '@' | '/', element: Node): void {
  const range = rangeIn(input)
  const node = range?.startContainer
  if (range && node?.nodeType === 3) {
    const typed = (node.textContent ?? '').slice(0, range.startOffset)
    const pattern = trigger === '@' ? /@[^\s@]{0,49}$/ : /\/[^\s/]{0,49}$/
    const match = typed.match(pattern)
    if (match) {
      range.setStart(node, typed.length - match[0].length)
      window.getSelection()?.removeAllRanges()
      window.getSelection()?.addRange(range)
    }
  }
  insertAtCaret(input, element)
}

/** Caret position relative to the input, for the pop-ups. */
export function caretOffset(input: HTMLElement): { left: number, top: number } {
  const range = rangeIn(input)
  const box = input.getBoundingClientRect()
  const caret = range?.getClientRects()[0] ?? range?.getBoundingClientRect()
  if (!caret)
    return { left: 0, top: 0 }
  return { left: caret.left - box.left, top: caret.top - box.top }
}

/** The tags of one kind present in the input, each user once. */
export function taggedUsers(input: HTMLElement, className: string): TagTarget[] {
  const seen = new Map<string, TagTarget>()
  input.querySelectorAll(`.${className}`).forEach((tag) => {
    const userId = tag.getAttribute('data-uid') ?? ''
    if (userId && !seen.has(userId))
      seen.set(userId, { userId, nickName: tag.getAttribute('data-nickName') ?? '' })
  })
  return [...seen.values()]
}
