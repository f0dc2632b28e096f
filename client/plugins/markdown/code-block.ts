import type { MarkdownIt } from 'markdown-it'
import hljs from 'highlight.js/lib/common'

export interface CodeBlockOptions {
  lineNumbers: boolean
}

/** Language named first in the fence info ("ts title=x" is "ts"), lower case. */
export function fenceLanguage(info: string): string {
  return info.trim().split(/\s+/, 1)[0].toLowerCase()
}

function highlight(md: MarkdownIt, code: string, language: string): string {
  if (!language || !hljs.getLanguage(language))
    return md.utils.escapeHtml(code)
  return hljs.highlight(code, { language, ignoreIllegals: true }).value
}

function gutter(code: string): string {
  const lines = code.replace(/\n$/, '').split('\n').length
  return `<span class="md-code-gutter" aria-hidden="true">${Array.from({ length: lines }, (_, i) => i + 1).join('\n')}</span>`
}

/**
 * Fenced code: highlighted, headed by its language and a copy control (handled by the view);
 * "mermaid" fences become diagram placeholders that the view draws later.
 */
export function codeBlocks(md: MarkdownIt, options: CodeBlockOptions): void {
  md.renderer.rules.fence = (tokens, index) => {
    const { content, info } = tokens[index]
    const language = fenceLanguage(info)
    if (language === 'mermaid')
      return `<div class="md-mermaid">${md.utils.escapeHtml(content)}</div>`
    const head = `<div class="md-code-head"><span class="md-code-lang">${md.utils.escapeHtml(language || 'text')}</span>`
      + `<span class="md-code-copy" role="button" tabindex="0" title="复制代码">复制</span></div>`
    const numbers = options.lineNumbers ? gutter(content) : ''
    const code = `<code class="hljs">${highlight(md, content, language)}</code>`
    return `<div class="md-code">${head}<pre>${numbers}${code}</pre></div>\n`
  }
}
