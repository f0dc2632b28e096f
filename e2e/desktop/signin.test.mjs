import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { startHost } from '../support/host.mjs'
import { waitFor } from '../support/process.mjs'
import { startService } from '../support/service.mjs'
import { signInWithPassword } from '../support/session.mjs'

/** The labels of the host's windows, asked through a page's bridge. */
const windowLabels = page => page.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|get_all_windows'))

describe('desktop: sign-in switches the window set', () => {
  let service
  let host

  before(async () => {
    service = await startService()
    host = await startHost()
  })

  after(async () => {
    await host?.stop()
    await service?.stop()
  })

  it('the login window\'s close asks to quit, and "取消" keeps the program running', async () => {
    const login = await host.page(url => url.startsWith('app://localhost/login'))
    await login.waitForSelector('button[title="关闭"]')
    await login.click('button[title="关闭"]')
    await login.waitForFunction(() => document.querySelector('.el-message-box')?.textContent.includes('确定要关闭岚讯程序吗？'))
    await login.evaluate(() => [...document.querySelectorAll('.el-message-box button')].find(b => b.textContent.trim() === '取消').click())
    assert.deepEqual(await windowLabels(login), ['login'])
  })

  it('signing in replaces login by main and msgbox; main shows only after its page started', async () => {
    const login = await host.page(url => url.startsWith('app://localhost/login'))
    await signInWithPassword(login)

    const main = await host.page(url => url === 'app://localhost/')
    await main.waitForSelector('.user-info-status')
    const labels = await waitFor(async () => {
      const current = (await windowLabels(main)).sort()
      return current.includes('login') ? undefined : current
    }, { what: 'the login window to go' })
    assert.deepEqual(labels, ['main', 'msgbox'])
    assert.equal(await main.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|is_visible')), true)
    await main.waitForSelector('.user-info-status[data-status="在线"]', { timeout: 20000 })
  })

  it('main\'s close button and the close shortcut hide it; the program keeps running', async () => {
    const main = await host.page(url => url === 'app://localhost/')
    const visible = () => main.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|is_visible'))
    const waitHidden = () => waitFor(async () => (await visible()) === false || undefined, { what: 'main to hide' })

    await main.waitForSelector('.header-menu-bar button[aria-label="关闭"]')
    await main.click('.header-menu-bar button[aria-label="关闭"]')
    await waitHidden()
    assert.equal(await main.evaluate(() => document.querySelector('.el-message-box') !== null), false)
    assert.deepEqual((await windowLabels(main)).sort(), ['main', 'msgbox'])

    await main.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|show'))
    await waitFor(async () => (await visible()) || undefined, { what: 'main to show again' })
    await main.focus('body')
    await main.keyboard.down('Control')
    await main.keyboard.press('w')
    await main.keyboard.up('Control')
    await waitHidden()
    await main.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|show'))
  })

  it('the tray\'s "设置" route opens the settings window at /desktop/setting', async () => {
    const main = await host.page(url => url === 'app://localhost/')
    await main.evaluate(() => window.__LUMIVALE_HOST__.emitTo('main', 'router', { message: '/setting' }))
    const setting = await host.page(url => url.startsWith('app://localhost/desktop/setting'))
    assert.equal(await setting.evaluate(() => window.__LUMIVALE_HOST__.label), 'setting')
    assert.equal(new URL(main.url()).pathname, '/')
  })

  it('signing out from the menu returns to a single login window', async () => {
    const main = await host.page(url => url === 'app://localhost/')
    await main.click('button[title="更多"]')
    await main.waitForFunction(() => [...document.querySelectorAll('.menu-more-item')].some(item => item.textContent.trim() === '退出登录'))
    await main.evaluate(() => [...document.querySelectorAll('.menu-more-item')].find(item => item.textContent.trim() === '退出登录').click())
    await main.waitForFunction(() => document.querySelector('.el-message-box')?.textContent.includes('是否确认退出登录？'))
    await main.evaluate(() => [...document.querySelectorAll('.el-message-box button')].find(b => b.textContent.trim() === '确认退出').click())

    // Every window is a page of the host; only the new login window remains.
    const urls = await waitFor(async () => {
      const current = await host.pageUrls()
      return current.length === 1 ? current : undefined
    }, { what: 'a single window' })
    assert.deepEqual(urls, ['app://localhost/login'])
  })
})
