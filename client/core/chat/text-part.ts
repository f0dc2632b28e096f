import type { MentionEntry } from './types'
import { MessageType } from '@/core/constants/message'
import { RoomType } from '@/core/constants/room'

/** Classes of the non-editable elements the composer's input holds besides text. */
export const InputTag = {
  mention: 'at-user-tag',
  robot: 'ai-robot-tag',
  image: 'image-container',
  file: 'file-container',
  video: 'video-container',
} as const

const AI_BUSINESS_TEXT = 1
const BLOCK_ELEMENTS = new Set(['DIV', 'P', 'LI', 'UL', 'OL', 'BLOCKQUOTE', 'PRE', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6'])
// "/name" at the start or after white space; a name starts with a Latin letter or an ideograph.
const ROBOT_ASK = /(^|\s)\/([a-z\u4E00-\u9FFF][\w\u4E00-\u9FFF]*)/giu

function isElement(node: Node): node is Element {
  return node.nodeType === 1
}

function isBlock(node: Node): boolean {
  return isElement(node) && BLOCK_ELEMENTS.has(node.tagName)
}

function isEmptyText(node: Node | null): boolean {
  return node?.nodeType === 3 && !node.textContent
}

/**
 * A line break that only keeps an empty last line open (the browser's trailing placeholder). Editing
 * leaves empty text nodes on either side of it, which do not count.
 */
function isPlaceholderBreak(br: Element): boolean {
  let next = br.nextSibling
  while (next && isEmptyText(next))
    next = next.nextSibling
  if (next)
    return false
  let previous = br.previousSibling
  while (previous && isEmptyText(previous))
    previous = previous.previousSibling
  return !!previous && !isBlock(previous)
}

/**
 * The plain text of the input: text nodes and mention tags in document order, at any depth;
 * `<br>` and block boundaries (what the browser makes of Enter) become "\n"; robot tags and
 * attachment chips give nothing.
 */
export function readInputText(root: Node): string {
  let text = ''
  let breakBefore = false
  const write = (part: string): void => {
    if (breakBefore && text && !text.endsWith('\n'))
      text += '\n'
    breakBefore = false
    text += part
  }
  const walk = (node: Node): void => {
    if (node.nodeType === 3) {
      // Browsers keep typed spaces as no-break spaces in editable content.
      if (node.textContent)
        write(node.textContent.replace(/\u00A0/g, ' '))
      return
    }
    if (!isElement(node))
      return
    if (node.classList.contains(InputTag.mention)) {
      write(node.textContent ?? '')
      return
    }
    if (node.getAttribute('contenteditable') === 'false' || node.hasAttribute('data-type'))
      return
    if (node.tagName === 'BR') {
      if (!isPlaceholderBreak(node))
        write('\n')
      return
    }
    const block = isBlock(node)
    if (block && text && !text.endsWith('\n'))
      text += '\n'
    breakBefore = false
    node.childNodes.forEach(walk)
    if (block)
      breakBefore = true
  }
  root.childNodes.forEach(walk)
  return text
}

/** One entry per mention tag of the input, in order. */
export function mentionEntriesOf(root: ParentNode): MentionEntry[] {
  return Array.from(root.querySelectorAll(`.${InputTag.mention}`), tag => ({
    uid: tag.getAttribute('data-uid') ?? '',
    displayName: `@${tag.getAttribute('data-nickName') ?? ''}`,
  }))
}

/** What the composer hands over for the text. */
export interface TextPart {
  content: string
  msgType: MessageType
  body: Record<string, unknown>
}

export interface RobotRef {
  userId: string
  nickName: string
}

export interface TextPartRoom {
  type?: RoomType
  targetUid?: string
}

export interface TextPartInput {
  content: string
  mentions: MentionEntry[]
  room: TextPartRoom
  /** robots usable in the room */
  robotOptions: RobotRef[]
  /** robots tagged in the input or chosen in the selector */
  askedRobots: RobotRef[]
}

function aiAsk(content: string, userIds: string[]): TextPart {
  return { content, msgType: MessageType.AI_CHAT, body: { userIds, businessCode: AI_BUSINESS_TEXT } }
}

/** Type and body of the text: a robot question, an AI room's question or plain text with mentions. */
export function resolveTextPart({ content, mentions, room, robotOptions, askedRobots }: TextPartInput): TextPart {
  const marked: string[] = []
  const mark = (userId: string): void => {
    if (!marked.includes(userId))
      marked.push(userId)
  }
  const rest = content.replace(ROBOT_ASK, (whole, lead: string, name: string) => {
    const robot = robotOptions.find(option => option.nickName.toLowerCase() === name.toLowerCase())
    if (!robot)
      return whole
    mark(robot.userId)
    return lead
  }).trim()
  askedRobots.forEach(robot => mark(robot.userId))

  if (marked.length && rest)
    return aiAsk(rest, marked)
  if (room.type === RoomType.AI_CHAT)
    return aiAsk(content.trim(), room.targetUid ? [room.targetUid] : [])
  const body = room.type === RoomType.GROUP ? { mentionList: mentions } : {}
  return { content, msgType: MessageType.TEXT, body }
}
