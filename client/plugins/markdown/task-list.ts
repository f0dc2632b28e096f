import type { MarkdownIt } from 'markdown-it'

const taskMarker = /^\[([ x])\]\s/i

/**
 * "- [ ] a" and "- [x] b" items get a drawn check box. It is not an input: text from a message
 * must not bring form controls into the page.
 */
export function taskList(md: MarkdownIt): void {
  md.core.ruler.after('inline', 'task_list', (state) => {
    const tokens = state.tokens
    for (let i = 2; i < tokens.length; i++) {
      const inline = tokens[i]
      const first = inline.children?.[0]
      if (inline.type !== 'inline' || tokens[i - 1].type !== 'paragraph_open' || tokens[i - 2].type !== 'list_item_open')
        continue
      const match = first?.type === 'text' ? taskMarker.exec(first.content) : null
      if (!first || !match)
        continue
      first.content = first.content.slice(match[0].length)
      const box = new state.Token('task_box', 'span', 0)
      box.meta = { checked: match[1] !== ' ' }
      inline.children!.unshift(box)
      tokens[i - 2].attrJoin('class', 'task-list-item')
    }
  })
  md.renderer.rules.task_box = (tokens, index) => {
    const checked = Boolean(tokens[index].meta?.checked)
    return `<span class="md-task-box" role="checkbox" aria-disabled="true" aria-checked="${checked}"></span>`
  }
}
