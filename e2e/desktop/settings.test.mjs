import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import { execFileSync } from 'node:child_process'
import fs from 'node:fs/promises'
import http from 'node:http'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { startHost } from '../support/host.mjs'
import { clientDist, hostBinary, repoRoot } from '../support/paths.mjs'
import { waitFor } from '../support/process.mjs'
import { startService } from '../support/service.mjs'
import { signInWithPassword } from '../support/session.mjs'

// The release feed: no update (204) until a release is published; the package trickles out in
// chunks, so that the download's progress can be seen.
async function startFeed() {
  const state = { manifest: null, package: null }
  const server = http.createServer(async (request, response) => {
    const { pathname } = new URL(request.url, 'http://x')
    if (pathname === '/api/res/app/latest') {
      if (!state.manifest)
        return response.writeHead(204).end()
      return response.writeHead(200, { 'Content-Type': 'application/json' }).end(JSON.stringify(state.manifest))
    }
    if (pathname === '/package' && state.package) {
      response.writeHead(200, { 'Content-Length': state.package.length })
      const chunk = Math.ceil(state.package.length / 20)
      for (let at = 0; at < state.package.length; at += chunk) {
        response.write(state.package.subarray(at, at + chunk))
        await sleep(300)
      }
      return response.end()
    }
    response.writeHead(404).end()
  })
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve))
  const origin = `http://127.0.0.1:${server.address().port}`
  return { state, origin, close: () => new Promise(resolve => server.close(resolve)) }
}

describe('desktop: the settings window', () => {
  let work
  let feed
  let host
  let service
  let main

  const windowLabels = page => page.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|get_all_windows'))
  const settingPage = () => host.page(url => url.startsWith(`${host.origin}/desktop/setting`))
  const texts = (page, selector) => page.$$eval(selector, nodes => nodes.map(node => node.textContent.trim()))
  const clickText = (page, selector, text) => page.evaluate((s, t) => [...document.querySelectorAll(s)].find(node => node.textContent.trim() === t).click(), selector, text)

  /** The settings window shows its notification page: the desktop's three notification modes. */
  async function expectNotificationPage(page) {
    await page.waitForSelector('.setting-notification .notification-type', { timeout: 20000 })
    assert.deepEqual(await texts(page, '.notification-type .el-segmented__item'), ['托盘', '系统', '关闭'])
    assert.deepEqual(await texts(page, '.setting-menu-item.active .text-sm'), ['通知'])
    assert.equal(await page.evaluate(() => window.__LUMIVALE_HOST__.label), 'setting')
    assert.equal(await page.title(), '设置 - 岚讯')
  }

  async function closeSettingWindow(page) {
    await page.click('.header-menu-bar button[aria-label="关闭"]')
    await waitFor(async () => !(await windowLabels(main)).includes('setting'), { what: 'the settings window to go' })
  }

  async function openSection(page, type) {
    await page.click(`.setting-menu-item[data-section="${type}"]`)
    await page.waitForFunction(t => location.pathname === `/desktop/setting/${t}`, {}, type)
  }

  before(async () => {
    // The host runs from a copy, so that the update replaces the copy and never the build output.
    work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-settings-'))
    await fs.cp(path.join(repoRoot, 'src/resources'), work, { recursive: true })
    await fs.copyFile(hostBinary, path.join(work, 'lumivale'))
    execFileSync('minisign', ['-G', '-W', '-p', path.join(work, 'release.pub'), '-s', path.join(work, 'release.key')])
    feed = await startFeed()
    host = await startHost({
      tray: true,
      binary: path.join(work, 'lumivale'),
      client: { root: clientDist },
      env: {
        LUMIVALE_UPDATER_ENDPOINT: `${feed.origin}/api/res/app/latest`,
        LUMIVALE_UPDATER_PUBKEY: (await fs.readFile(path.join(work, 'release.pub'))).toString('base64'),
      },
    })
    service = await startService({ corsOrigins: [host.origin] })
    const login = await host.page(url => url.startsWith(`${host.origin}/login`))
    await login.waitForSelector('[role="tab"]')
    await signInWithPassword(login)
    main = await host.page(url => url === `${host.origin}/`)
    await main.waitForSelector('.menu-chat')
  })

  after(async () => {
    await host?.stop()
    await service?.stop()
    await feed?.close()
    if (work)
      await fs.rm(work, { recursive: true, force: true })
  })

  // The menu entry itself sends this route to main (the tray suite drives the real menu).
  it('the tray\'s "设置" route opens the settings window at its notification page', async () => {
    await main.evaluate(() => window.__LUMIVALE_HOST__.emitTo('main', 'router', { message: '/setting' }))
    await expectNotificationPage(await settingPage())
    assert.equal(new URL(main.url()).pathname, '/', 'the main window stays where it was')
    await closeSettingWindow(await settingPage())
  })

  it('MenuMore\'s "设置" opens it again, and a second time brings the open window forward', async () => {
    const openFromMenu = async () => {
      await main.click('button[title="更多"]')
      await main.waitForSelector('.menu-more-item')
      await clickText(main, '.menu-more-item', '设置')
    }
    await openFromMenu()
    const page = await settingPage()
    await expectNotificationPage(page)
    await page.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|minimize'))
    await openFromMenu()
    await waitFor(async () => !(await page.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|is_minimized'))), { what: 'the window to come back' })
    assert.equal((await windowLabels(main)).filter(label => label === 'setting').length, 1)
  })

  it('the auto-start switch writes and removes the start-up entry', async () => {
    const page = await settingPage()
    await openSection(page, 'system')
    await page.waitForSelector('.auto-start')
    const entry = path.join(host.env.XDG_CONFIG_HOME, 'autostart/Lumivale.desktop')
    await assert.rejects(fs.access(entry))
    await page.click('.auto-start')
    await waitFor(() => fs.access(entry).then(() => true, () => false), { what: 'the auto-start entry' })
    assert.match(await fs.readFile(entry, 'utf8'), /--flag1 --flag2/)
    await page.click('.auto-start')
    await waitFor(() => fs.access(entry).then(() => false, () => true), { what: 'the entry to go' })
  })

  it('the download directory\'s file statistics are the host\'s count', async () => {
    const page = await settingPage()
    const dir = await page.evaluate(() => localStorage.getItem('setting:appDataDownloadDirUrl'))
    assert.ok(path.isAbsolute(dir), dir)
    await fs.mkdir(path.join(dir, 'photos/2026'), { recursive: true })
    await fs.writeFile(path.join(dir, 'notes.txt'), Buffer.alloc(1000, 'a'))
    await fs.writeFile(path.join(dir, 'photos/one.png'), Buffer.alloc(1024, 'b'))
    await fs.writeFile(path.join(dir, 'photos/2026/two.png'), Buffer.alloc(1048, 'c'))
    const scanned = await page.evaluate(path => window.__LUMIVALE_HOST__.invoke('scan_dir_stats', { path }), dir)
    assert.deepEqual(scanned, { total_size: 3072, file_count: 3, dir_count: 2 })

    await openSection(page, 'storage')
    await page.waitForSelector('.dir-refresh')
    await page.click('.dir-refresh')
    await page.waitForFunction(() => document.querySelector('.dir-size')?.textContent.trim() === '3 KB')
    assert.deepEqual(await texts(page, '.dir-files'), ['共3个'])
    assert.deepEqual(await texts(page, '.dir-folders'), ['共2个'])
    const shown = await page.$eval('.download-dir-path', node => node.title)
    assert.equal(shown, dir)
  })

  it('"检查更新" against a signed feed shows the badge, then the download\'s progress', async () => {
    const page = await settingPage()
    await openSection(page, 'system')
    await page.waitForSelector('.check-update')
    // The page's own silent check on opening has found nothing; now a release appears.
    const launcher = Buffer.from(`#!/bin/sh\nexit 0\n${'#'.repeat(64 * 1024)}\n`)
    await fs.writeFile(path.join(work, 'package'), launcher)
    execFileSync('minisign', ['-S', '-W', '-s', path.join(work, 'release.key'), '-m', path.join(work, 'package')])
    feed.state.package = launcher
    feed.state.manifest = {
      version: '2.0.0',
      notes: '新版本',
      pub_date: '2026-01-01T00:00:00Z',
      platforms: { 'linux-x86_64': { url: `${feed.origin}/package`, signature: (await fs.readFile(path.join(work, 'package.minisig'))).toString('base64') } },
    }
    const dotShown = () => page.$$eval('.update-dot .el-badge__content', nodes => nodes.some(node => getComputedStyle(node).display !== 'none'))
    assert.equal(await dotShown(), false)

    await page.click('.check-update')
    await page.waitForFunction(() => document.querySelector('.el-message-box')?.textContent.includes('检测到新版本，是否更新？'))
    assert.match(await page.$eval('.el-message-box__title', node => node.textContent), /版本 2\.0\.0/)
    assert.equal(await dotShown(), true)

    await clickText(page, '.el-message-box button', '确定')
    await page.waitForSelector('.version-update-progress')
    await page.waitForFunction(() => /\d+\.\d\dMB \/ \d+\.\d\dMB/.test(document.querySelector('.version-update-progress')?.textContent ?? ''), { polling: 50 })
    // Once installed the program starts again: the copy is replaced and the old process ends.
    const exited = await Promise.race([host.exited, sleep(30000).then(() => null)])
    assert.equal(exited?.code, 0)
    assert.ok((await fs.readFile(path.join(work, 'lumivale'))).equals(launcher))
  })
})
