import assert from 'node:assert/strict'
import { execFile } from 'node:child_process'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { promisify } from 'node:util'
import { startHost } from '../support/host.mjs'
import { startService } from '../support/service.mjs'
import { signInWithPassword } from '../support/session.mjs'

const run = promisify(execFile)
const shotDir = process.env.LUMIVALE_SHOT_DIR ?? os.tmpdir()

describe('desktop: the chat page in the main window', () => {
  let service
  let host
  let main

  before(async () => {
    service = await startService()
    host = await startHost()
    await signInWithPassword(await host.page(url => url.startsWith('app://localhost/login')))
    main = await host.page(url => url === 'app://localhost/')
  })

  after(async () => {
    await host?.stop()
    await service?.stop()
  })

  /** The drawn message body matching `selector` (the last one when several do), scrolled into view. */
  async function lastMessage(selector) {
    const body = await main.waitForFunction(
      s => [...document.querySelectorAll('.msg-item')].filter(item => item.querySelector(s)).at(-1)?.querySelector(s),
      { timeout: 20000 },
      selector,
    )
    await body.evaluate(node => node.scrollIntoView({ block: 'center' }))
    return body
  }

  it('shows the seeded history of the private room', async () => {
    await main.waitForFunction(() => [...document.querySelectorAll('.chat-contact-row')].some(row => row.textContent.includes('Bob')), { timeout: 20000 })
    await main.evaluate(() => [...document.querySelectorAll('.chat-contact-row')].find(row => row.querySelector('.chat-contact-name')?.textContent.trim() === 'Bob').click())
    await main.waitForSelector('.chat-message-list .msg-item')
    for (const kind of ['img.msg-img', '.msg-video', '.msg-sound', '.msg-file'])
      await lastMessage(kind)
    const texts = await main.$$eval('.chat-message-list .message-content', nodes => nodes.map(n => n.textContent.trim()))
    assert.ok(texts.includes('不见不散！'), 'the small talk of the history is drawn')
    // The real window as the screen shows it, for a look.
    await run('import', ['-silent', '-window', 'root', path.join(shotDir, 'desktop-chat.png')], { env: { ...process.env, DISPLAY: host.display } })
  })

  it('opens the picture in the viewer and closes it', async () => {
    const picture = await lastMessage('img.msg-img')
    await picture.click()
    await main.waitForFunction(() => document.querySelector('.image-viewer img')?.naturalWidth === 640, { timeout: 15000 })
    await main.keyboard.press('Escape')
    await main.waitForFunction(() => !document.querySelector('.image-viewer'))
  })

  it('plays the video in the player and closes it', async () => {
    const video = await lastMessage('.msg-video')
    await video.click()
    // The engine decodes the stored video: frames of its real size.
    await main.waitForFunction(() => {
      const player = document.querySelector('.video-player video')
      return player && player.readyState >= 2 && player.videoWidth === 640
    }, { timeout: 15000 })
    await main.click('.video-player [title="关闭"]')
    await main.waitForFunction(() => !document.querySelector('.video-player'))
  })
})
