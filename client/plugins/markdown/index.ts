import type { MarkdownIt } from 'markdown-it'
import katex from 'katex'
import markdownIt from 'markdown-it'
import anchor from 'markdown-it-anchor'
import alerts from 'markdown-it-github-alerts'
import imageFigures from 'markdown-it-image-figures'
import sub from 'markdown-it-sub'
import sup from 'markdown-it-sup'
import texmath from 'markdown-it-texmath'
import { codeBlocks } from './code-block'
import { sanitizeHtml } from './sanitize'
import { taskList } from './task-list'
import 'katex/dist/katex.min.css'
import 'markdown-it-github-alerts/styles/github-base.css'
import 'markdown-it-github-alerts/styles/github-colors-light.css'
import 'markdown-it-github-alerts/styles/github-colors-dark-class.css'

export interface MarkdownOptions {
  lineNumbers?: boolean
}

const alertTitles = { note: '说明', tip: '提示', important: '重要', warning: '警告', caution: '注意' }

function createRenderer(options: Required<MarkdownOptions>): MarkdownIt {
  // Raw HTML in the source is shown as text: it comes from other people and from models.
  const md = markdownIt({ html: false, breaks: true, linkify: true })
  return md
    .use(taskList)
    .use(alerts, { titles: alertTitles })
    .use(sub)
    .use(sup)
    .use(anchor, { slugify: text => `md-${encodeURIComponent(text.trim().toLowerCase().replace(/\s+/g, '-'))}` })
    .use(imageFigures, { figcaption: 'title', lazy: true, async: true })
    // No \href, \url or \includegraphics reaches the page: trust stays off.
    .use(texmath, { engine: katex, delimiters: ['dollars', 'brackets'], katexOptions: { trust: false, strict: 'ignore', maxExpand: 1000, maxSize: 50 } })
    .use(codeBlocks, options)
}

const renderers = new Map<boolean, MarkdownIt>()

/** Markdown of AI answers to safe HTML; mermaid blocks stay placeholders for the view to draw. */
export function renderMarkdown(source: string, options: MarkdownOptions = {}): string {
  const lineNumbers = options.lineNumbers ?? false
  let md = renderers.get(lineNumbers)
  if (!md) {
    md = createRenderer({ lineNumbers })
    renderers.set(lineNumbers, md)
  }
  return sanitizeHtml(md.render(source))
}
