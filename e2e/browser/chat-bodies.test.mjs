import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { signInOnPage } from '../support/browser-sign-in.mjs'
import { startBrowser } from '../support/browser.mjs'
import { useColourMode } from '../support/colour-mode.mjs'
import { startService } from '../support/service.mjs'
import { startStaticSite } from '../support/static.mjs'

// Pictures of every drawn kind, light and dark, for a person to look at.
const shotDir = process.env.LUMIVALE_SHOT_DIR ?? path.join(os.tmpdir(), 'lumivale-chat-bodies')

describe('browser: every seeded message kind in the timeline', () => {
  let site
  let service
  let browser
  let page

  before(async () => {
    await fs.mkdir(shotDir, { recursive: true })
    site = await startStaticSite()
    service = await startService({ corsOrigins: [site.origin] })
    browser = await startBrowser()
    page = await browser.context.newPage()
    await page.setViewportSize({ width: 1280, height: 900 })
    await signInOnPage(page, site.origin)
  })

  after(async () => {
    await browser?.stop()
    await service?.stop()
    await site?.stop()
  })

  async function openRoom(name) {
    await page.locator('.chat-contact-row', { has: page.locator('.chat-contact-name', { hasText: name }) }).first().click()
    await page.locator('.chat-message-list .msg-item').first().waitFor()
  }

  /** The drawn message whose body matches `selector` (its last one when several do). */
  function message(selector) {
    return page.locator('.msg-item', { has: page.locator(selector) }).last()
  }

  async function shoot(kind, locator) {
    for (const mode of ['light', 'dark']) {
      await useColourMode(page, mode === 'dark')
      await locator.screenshot({ path: path.join(shotDir, `${kind}-${mode}.png`) })
    }
    await useColourMode(page, false)
  }

  it('draws each kind of the private room with its body', async () => {
    await openRoom('Bob')
    const kinds = {
      'text': message('.message-content:text-is("周六见！")'),
      'mention-and-link': message('.message-mention'),
      'image': message('img.msg-img'),
      'file': message('.msg-file'),
      'video': message('.msg-video'),
      'voice': message('.msg-sound'),
      'reply': message('.msg-reply-line'),
      'recall': message('.msg-center-text'),
    }
    for (const [kind, locator] of Object.entries(kinds)) {
      await locator.waitFor()
      await locator.scrollIntoViewIfNeeded()
      await shoot(kind, locator)
    }
    assert.equal(await kinds['mention-and-link'].locator('.message-mention').textContent(), '@Bob')
    assert.equal(await kinds['mention-and-link'].locator('.message-link').getAttribute('title'), '未知网站 (https://example.com/trail)')
    assert.equal(await kinds.file.locator('.msg-file-name').textContent(), 'notes.txt')
    assert.equal((await kinds.video.locator('.msg-video-clock').textContent()).trim(), '00:02')
    assert.equal((await kinds.voice.locator('.msg-sound-label').textContent()).trim(), '3"')
    assert.equal((await kinds.reply.locator('.msg-reply-line').textContent()).trim(), 'Bob : [图片] 山顶的风景')
    assert.match(await kinds.recall.textContent(), /撤回了一条消息/)
    // The 640 by 400 photo is served by the object store and drawn inside the 280-pixel box.
    const picture = await kinds.image.locator('img.msg-img').evaluate(image => [image.naturalWidth, image.clientWidth, image.clientHeight])
    assert.deepEqual(picture, [640, 280, 175])
    // Seeded reactions: Alice's and Bob's heart on the picture, Bob's thumbs up on the link.
    assert.deepEqual(await kinds.image.locator('.reaction-pill').evaluateAll(pills => pills.map(pill => [pill.getAttribute('aria-label'), pill.textContent.trim(), pill.classList.contains('mine')])), [['爱心', '2', true]])
    assert.deepEqual(await kinds['mention-and-link'].locator('.reaction-pill').evaluateAll(pills => pills.map(pill => [pill.textContent.trim(), pill.classList.contains('mine')])), [['1', false]])
    // Reaction glyphs are drawn from the icon set, with a real size.
    const glyph = await kinds.image.locator('.reaction-pill i').evaluate(icon => [icon.clientWidth > 0, getComputedStyle(icon).backgroundImage.startsWith('url(')])
    assert.deepEqual(glyph, [true, true])
  })

  it('jumps from a reply to the replied picture and highlights it', async () => {
    await message('.msg-reply-line').locator('.msg-reply-line').click()
    await page.locator('.msg-item.reply-shaing img.msg-img').waitFor({ timeout: 5000 })
  })

  it('opens the picture in the viewer and closes it with Esc', async () => {
    await message('img.msg-img').locator('img.msg-img').click()
    const viewer = page.locator('.image-viewer')
    await viewer.waitFor()
    assert.ok((await viewer.locator('img').getAttribute('src')).endsWith('/oss/image/demo/mountain.png'))
    // The stored picture itself, decoded.
    await page.waitForFunction(() => document.querySelector('.image-viewer img')?.naturalWidth === 640)
    await page.screenshot({ path: path.join(shotDir, 'image-viewer.png') })
    await page.keyboard.press('Escape')
    await viewer.waitFor({ state: 'detached' })
  })

  it('opens the video player from the cover and closes it', async () => {
    await message('.msg-video').locator('.msg-video').click()
    const player = page.locator('.video-player')
    await player.waitFor()
    assert.ok((await player.locator('video').getAttribute('src')).endsWith('/oss/video/demo/hike.webm'))
    // Decoded frames, not just an element pointing at the file.
    await page.waitForFunction(() => {
      const video = document.querySelector('.video-player video')
      return video && video.readyState >= 2 && video.videoWidth === 640
    })
    await player.getByTitle('关闭').click()
    await player.waitFor({ state: 'detached' })
  })

  it('offers the text menu on a right click', async () => {
    await message('.message-content:text-is("周六见！")').locator('.msg-text').click({ button: 'right' })
    const items = page.locator('.message-menu li')
    await items.first().waitFor()
    assert.deepEqual(await items.allTextContents(), ['复制', '搜一搜', '回复'])
    await page.keyboard.press('Escape')
  })

  it('draws the AI room\'s question and its Markdown answer', async () => {
    await openRoom('岚AI')
    const question = message('.msg-ai-ask')
    const answer = message('.msg-ai-reply')
    await answer.locator('.md-view p').waitFor()
    assert.equal((await answer.locator('.md-view').textContent()).trim(), '岚讯是一个桌面即时通讯客户端。')
    await shoot('ai-question', question)
    await shoot('ai-answer', answer)
  })
})
