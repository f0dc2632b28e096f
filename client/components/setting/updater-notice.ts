import DOMPurify from 'dompurify'
import MarkdownIt from 'markdown-it'
import { SiteUrl } from '@/core/constants/endpoints'

/** Local-storage entry holding "<running version>_ignore" once the user chose "不再提示" for that build. */
export const DONT_REMIND_STORAGE_KEY = 'show-version-notify-dialog'

const SUMMARY_PREVIEW_LENGTH = 200

const markdown = new MarkdownIt({ html: false })

export const dontRemindMark = (runningVersion: string) => `${runningVersion}_ignore`

/** Versions are announced with or without a leading "v". */
export const bareVersion = (version: string) => version.replace(/^v/i, '')

export const isSameVersion = (a: string, b: string) => bareVersion(a) === bareVersion(b)

/** Downloaded share in percent with two decimals; 0 while the total is unknown. */
export function downloadPercentage(downloaded: number, contentLength: number): number {
  if (!(contentLength > 0) || !Number.isFinite(downloaded))
    return 0
  return Math.min(100, Number((downloaded / contentLength * 100).toFixed(2)))
}

/** What the update button says while an install runs, until the first progress text arrives. */
export function progressText(downloadedText: string, isMacos: boolean): string {
  return downloadedText || (isMacos ? '下载并安装中...' : '下载中...')
}

/** Release notes as sanitised HTML, cut to `length` characters when given. */
export function markdownHtml(text: string, length?: number): string {
  return DOMPurify.sanitize(markdown.render(length === undefined ? text : text.slice(0, length)))
}

/** The start of the release notice as sanitised HTML. */
export function noticeSummaryHtml(noticeSummary: string): string {
  return markdownHtml(noticeSummary, SUMMARY_PREVIEW_LENGTH)
}

/** The release's page on the public web site. */
export const versionPageUrl = (version: string) => `${SiteUrl}versions/v${encodeURIComponent(bareVersion(version))}`
