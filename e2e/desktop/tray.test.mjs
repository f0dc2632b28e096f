import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { startHost } from '../support/host.mjs'
import { waitFor } from '../support/process.mjs'
import { trayIconCentre, visibleProgramWindows, xdotool } from '../support/x11.mjs'

const trayEvents = ['tray_click', 'tray_mouseenter', 'tray_mouseleave', 'router']

// Records the tray's events in a page, in arrival order.
async function recordEvents(page) {
  await page.evaluate(async (names) => {
    window.__seen = []
    for (const name of names)
      await window.__LUMIVALE_HOST__.listen(name, payload => window.__seen.push({ name, payload }))
  }, trayEvents)
  return {
    seen: () => page.evaluate(() => window.__seen),
    clear: () => page.evaluate(() => {
      window.__seen.length = 0
    }),
  }
}

describe('desktop host: tray icon and menu', () => {
  let host
  let login
  let events
  let icon
  const invoke = (command, args) => login.evaluate((c, a) => window.__LUMIVALE_HOST__.invoke(c, a), command, args)
  const pointer = (...args) => xdotool(host.display, ...args)
  // Opens the menu with the right button and picks the entry that many places down. X servers drop a
  // click that races the previous popup's pointer grab, so a click that opened nothing is given again.
  const chooseMenuEntry = async (downPresses) => {
    const before = await visibleProgramWindows(host.display)
    let menu
    for (let attempt = 0; !menu && attempt < 4; attempt++) {
      await sleep(300)
      await pointer('mousemove', icon.x, icon.y, 'click', 3)
      menu = await waitFor(async () => (await visibleProgramWindows(host.display)).find(id => !before.includes(id)), { what: 'the tray menu', timeoutMs: 2000 }).catch(() => undefined)
    }
    assert.ok(menu, 'the tray menu did not open')
    for (let i = 0; i < downPresses; i++)
      await pointer('key', 'Down')
    await pointer('key', 'Return')
    await waitFor(async () => !(await visibleProgramWindows(host.display)).includes(menu), { what: 'the menu to close' })
  }

  before(async () => {
    host = await startHost({ tray: true, client: 'blank' })
    login = await host.page(url => url.startsWith(`${host.origin}/login`))
    await login.waitForFunction(() => document.readyState === 'complete')
    events = await recordEvents(login)
    icon = await trayIconCentre(host.display)
    await pointer('mousemove', 10, 500)
  })

  after(async () => {
    await host?.stop()
  })

  it('a left click while signed out brings the login window back and reports the click once', async () => {
    await invoke('window|minimize', { label: 'login' })
    await events.clear()
    await pointer('mousemove', icon.x, icon.y, 'click', 1)
    await waitFor(async () => (await events.seen()).some(e => e.name === 'tray_click'), { what: 'tray_click' })
    await sleep(300)
    const clicks = (await events.seen()).filter(e => e.name === 'tray_click')
    assert.deepEqual(clicks, [{ name: 'tray_click', payload: null }])
    assert.equal(await invoke('window|is_minimized', { label: 'login' }), false)
    assert.equal(await invoke('window|is_visible', { label: 'login' }), true)
  })

  it('hovering reports entering and leaving with the cursor position in physical pixels', async () => {
    await pointer('mousemove', 10, 500)
    await sleep(300)
    await events.clear()
    await pointer('mousemove', icon.x, icon.y)
    await waitFor(async () => (await events.seen()).some(e => e.name === 'tray_mouseenter'), { what: 'tray_mouseenter' })
    await pointer('mousemove', 10, 500)
    await waitFor(async () => (await events.seen()).some(e => e.name === 'tray_mouseleave'), { what: 'tray_mouseleave' })
    const [enter, leave] = (await events.seen()).filter(e => e.name !== 'tray_click')
    assert.deepEqual([enter.name, leave.name], ['tray_mouseenter', 'tray_mouseleave'])
    assert.deepEqual(enter.payload, { x: icon.x, y: icon.y })
    assert.deepEqual(leave.payload, { x: 10, y: 500 })
  })

  it('the right button opens the menu without a click event; "设置" does nothing while signed out', async () => {
    await events.clear()
    await chooseMenuEntry(2)
    assert.deepEqual((await events.seen()).filter(e => e.name === 'tray_click' || e.name === 'router'), [])
  })

  it('"设置" brings the main window forward and asks the pages for the settings route', async () => {
    await invoke('create_window', { label: 'main', url: '/', title: '岚讯' })
    await (await host.page(url => url === `${host.origin}/`)).waitForFunction(() => document.readyState === 'complete')
    assert.equal(await invoke('window|is_visible', { label: 'main' }), false)
    await events.clear()
    await chooseMenuEntry(2)
    await waitFor(async () => (await events.seen()).some(e => e.name === 'router'), { what: 'router' })
    assert.deepEqual((await events.seen()).filter(e => e.name === 'router'), [{ name: 'router', payload: { message: '/setting' } }])
    assert.equal(await invoke('window|is_visible', { label: 'main' }), true)
  })

  it('"主页" shows the main window again after it was hidden', async () => {
    await invoke('window|hide', { label: 'main' })
    await chooseMenuEntry(1)
    await waitFor(async () => invoke('window|is_visible', { label: 'main' }), { what: 'main shown' })
  })

  it('"退出" ends the program with code 0', async () => {
    await chooseMenuEntry(5)
    const result = await Promise.race([host.exited, sleep(10000).then(() => null)])
    assert.deepEqual(result && { code: result.code, signal: result.signal }, { code: 0, signal: null })
  })
})
