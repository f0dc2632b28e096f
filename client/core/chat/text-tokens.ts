import type { TextBody, UrlPreview } from './types'
import { isWebAddress } from './web-address'

export type TextToken
  = | { kind: 'text', text: string }
    | { kind: 'mention', text: string, uid: string }
    | { kind: 'url', text: string, href: string, title: string }

interface Candidate {
  start: number
  end: number
  priority: number
  token: TextToken
}

const MENTION_PRIORITY = 1
const URL_PRIORITY = 2
const LONG_TITLE_RUN = /^\S{13,}$/

/** A title that is one long unbroken run is cut to its first 8 and last 4 characters. */
export function shortTitle(title: string): string {
  return LONG_TITLE_RUN.test(title) ? `${title.slice(0, 8)}...${title.slice(-4)}` : title
}

/** Where a link key leads: paths and full addresses as they are, bare hosts over http. */
export function linkTarget(key: string): string {
  return key.startsWith('/') || key.includes('://') ? key : `http://${key}`
}

function mentionCandidates(content: string, body: TextBody): Candidate[] {
  const seen = new Set<string>()
  const candidates: Candidate[] = []
  for (const { uid, displayName } of body.mentionList ?? []) {
    if (seen.has(uid) || !displayName)
      continue
    seen.add(uid)
    const start = content.indexOf(displayName)
    if (start >= 0)
      candidates.push({ start, end: start + displayName.length, priority: MENTION_PRIORITY, token: { kind: 'mention', text: displayName, uid } })
  }
  return candidates
}

function urlToken(key: string, preview: UrlPreview | undefined): TextToken {
  const href = linkTarget(key)
  // Anything but a web address is shown, never opened.
  if (!isWebAddress(href))
    return { kind: 'text', text: key }
  const title = `${preview?.title ? shortTitle(preview.title) : '未知网站'} (${href})`
  return { kind: 'url', text: key, href, title }
}

function urlCandidates(content: string, body: TextBody): Candidate[] {
  const candidates: Candidate[] = []
  for (const [key, preview] of Object.entries(body.urlContentMap ?? {})) {
    if (!key)
      continue
    for (let start = content.indexOf(key); start >= 0; start = content.indexOf(key, start + key.length))
      candidates.push({ start, end: start + key.length, priority: URL_PRIORITY, token: urlToken(key, preview) })
  }
  return candidates
}

/** Cuts text content into mention, link and plain runs; where they overlap the earlier (then stronger) one wins. */
export function tokenizeText(content: string, body: TextBody = {}): TextToken[] {
  const candidates = [...mentionCandidates(content, body), ...urlCandidates(content, body)]
    .sort((a, b) => a.start - b.start || a.priority - b.priority)
  const tokens: TextToken[] = []
  let cursor = 0
  for (const candidate of candidates) {
    if (candidate.start < cursor)
      continue
    if (candidate.start > cursor)
      tokens.push({ kind: 'text', text: content.slice(cursor, candidate.start) })
    tokens.push(candidate.token)
    cursor = candidate.end
  }
  if (cursor < content.length)
    tokens.push({ kind: 'text', text: content.slice(cursor) })
  return tokens
}
