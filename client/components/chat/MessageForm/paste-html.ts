import type { TagTarget } from './input-dom'
import { InputTag } from '@/core/chat/text-part'
import { createMentionTag, createRobotTag } from './input-dom'

export interface PasteTagOptions {
  mentions: TagTarget[]
  robots: TagTarget[]
  robotAvatarUrl: (robot: TagTarget) => string
}

const TAG_SELECTOR = `.${InputTag.mention}, .${InputTag.robot}, [data-type="at-user"], [data-type="ai-robot"]`
const SKIPPED = new Set(['SCRIPT', 'STYLE', 'TITLE', 'META', 'LINK', 'TEMPLATE'])
const BLOCKS = new Set(['DIV', 'P', 'LI', 'BLOCKQUOTE', 'PRE', 'H1', 'H2', 'H3', 'H4', 'H5', 'H6', 'TR'])

function parse(html: string): HTMLElement {
  return new DOMParser().parseFromString(html, 'text/html').body
}

/** The pasted HTML holds mention or robot tags (a message written here, copied and pasted back). */
export function hasInputTags(html: string): boolean {
  return !!html && !!parse(html).querySelector(TAG_SELECTOR)
}

function kindOf(element: Element): 'mention' | 'robot' | undefined {
  if (element.classList.contains(InputTag.mention) || element.getAttribute('data-type') === 'at-user')
    return 'mention'
  if (element.classList.contains(InputTag.robot) || element.getAttribute('data-type') === 'ai-robot')
    return 'robot'
  return undefined
}

/**
 * The pasted HTML as input content: its text stays text (line breaks and blocks as "\n"); a tag
 * whose user is one of the room's current options is made anew from that option, any other tag
 * becomes its text. Nothing of the pasted markup itself reaches the input.
 */
export function rebuildPastedHtml(html: string, options: PasteTagOptions): DocumentFragment {
  const fragment = document.createDocumentFragment()
  let text = ''
  const flush = (): void => {
    if (text)
      fragment.append(document.createTextNode(text))
    text = ''
  }
  const endsWithBreak = (): boolean => text ? text.endsWith('\n') : fragment.lastChild?.textContent?.endsWith('\n') ?? true
  const walk = (node: Node): void => {
    if (node.nodeType === 3) {
      text += (node.textContent ?? '').replace(/\u00A0/g, ' ')
      return
    }
    if (node.nodeType !== 1)
      return
    const element = node as Element
    if (SKIPPED.has(element.tagName))
      return
    if (element.tagName === 'BR') {
      text += '\n'
      return
    }
    const kind = kindOf(element)
    if (kind) {
      const userId = element.getAttribute('data-uid') ?? ''
      const option = (kind === 'mention' ? options.mentions : options.robots).find(candidate => candidate.userId === userId)
      if (!option) {
        text += element.textContent ?? ''
        return
      }
      flush()
      fragment.append(kind === 'mention' ? createMentionTag(option) : createRobotTag(option, options.robotAvatarUrl(option)))
      return
    }
    const block = BLOCKS.has(element.tagName)
    if (block && !endsWithBreak())
      text += '\n'
    element.childNodes.forEach(walk)
  }
  parse(html).childNodes.forEach(walk)
  // The break that only held the copied input's last line open is not part of what was written.
  text = text.replace(/\n+$/, '')
  flush()
  return fragment
}
