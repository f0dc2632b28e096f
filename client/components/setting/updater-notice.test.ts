import { describe, expect, it } from 'vitest'
import { SiteUrl } from '@/core/constants/endpoints'
import { downloadPercentage, noticeSummaryHtml, progressText, versionPageUrl } from './updater-notice'

describe('download percentage', () => {
  it.each([
    [0, 0, 0],
    [512, 0, 0],
    [0, 1024, 0],
    [1, 3, 33.33],
    [2, 3, 66.67],
    [1024, 1024, 100],
    [2048, 1024, 100],
    [Number.NaN, 1024, 0],
  ])('%d of %d bytes is %d %%', (downloaded, contentLength, expected) => {
    expect(downloadPercentage(downloaded, contentLength)).toBe(expected)
  })
})

describe('progress text', () => {
  it.each([
    ['', true, '下载并安装中...'],
    ['', false, '下载中...'],
    ['1.50MB / 3.00MB', true, '1.50MB / 3.00MB'],
    ['安装中...', false, '安装中...'],
  ])('%j on macOS %s reads %j', (downloadedText, isMacos, expected) => {
    expect(progressText(downloadedText, isMacos)).toBe(expected)
  })
})

describe('release notice', () => {
  it('renders only the first 200 characters as Markdown', () => {
    const html = noticeSummaryHtml(`**new** ${'a'.repeat(300)}`)
    expect(html).toContain('<strong>new</strong>')
    expect(html.replace(/<[^>]*>/g, '').trim()).toBe(`new ${'a'.repeat(200 - '**new** '.length)}`)
  })

  it.each([
    ['<script>alert(1)</script>', '<script'],
    ['<img src=x onerror=alert(1)>', '<img'],
    ['[x](javascript:alert(1))', 'href="javascript'],
  ])('never lets %j through as markup', (summary, forbidden) => {
    expect(noticeSummaryHtml(summary)).not.toContain(forbidden)
  })

  it.each([
    ['1.2.3', 'versions/v1.2.3'],
    ['v1.2.3', 'versions/v1.2.3'],
    ['1.2/../x', 'versions/v1.2%2F..%2Fx'],
  ])('the web page of %j is under the site at %j', (version, path) => {
    expect(versionPageUrl(version)).toBe(`${SiteUrl}${path}`)
  })
})
