import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { startHost } from '../support/host.mjs'
import { startProcess, waitFor } from '../support/process.mjs'
import { startService } from '../support/service.mjs'
import { signInWithPassword } from '../support/session.mjs'
import { sendAs, signInDevice } from '../support/users.mjs'
import { screenshot, trayIconCentre, xdotool } from '../support/x11.mjs'

// A session bus of the test's own, as a desktop session has one.
async function startSessionBus() {
  const daemon = startProcess('dbus-daemon', ['--session', '--nofork', '--print-address=1'])
  const address = await waitFor(() => daemon.output.stdout.split('\n')[0].trim(), { what: 'the session bus address' })
  return { address, stop: () => daemon.stop() }
}

describe('desktop: new messages in the tray, its popup and system notifications', () => {
  let work
  let bus
  let notifier
  let service
  let host
  let main
  let popup
  let icon
  let alice
  let rooms
  const uid = {}
  const pointer = (...args) => xdotool(host.display, ...args)
  const invoke = (command, args) => main.evaluate((c, a) => window.__LUMIVALE_HOST__.invoke(c, a), command, args)
  const shown = async () => (await fs.readFile(path.join(work, 'shown'), 'utf8').catch(() => '')).split('\n').filter(Boolean)
  const unreadOf = async name => (await alice('chat/contact/page?pageSize=50')).list.find(contact => contact.name === name).unreadCount

  // The new-message image carries a red dot; the online image has none. Sampled over two blink periods.
  async function iconPhases() {
    const phases = new Set()
    for (let sample = 0; sample < 10; sample++) {
      const shot = await screenshot(host.display)
      let red = 0
      for (let x = icon.x - 16; x < icon.x + 16; x++) {
        for (let y = Math.max(0, icon.y - 16); y < icon.y + 16; y++) {
          const [r, g, b] = shot.colourAt(x, y).match(/[0-9a-f]{2}/g).map(hex => Number.parseInt(hex, 16))
          red += r > 200 && g < 110 && b < 110 ? 1 : 0
        }
      }
      phases.add(red > 10 ? 'new message' : 'plain')
      await sleep(120)
    }
    return [...phases].sort()
  }

  async function hoverTray() {
    await pointer('mousemove', 10, 900)
    await sleep(400)
    await pointer('mousemove', icon.x, icon.y)
    await waitFor(async () => invoke('window|is_visible', { label: 'msgbox' }), { what: 'the popup to show' })
  }

  before(async () => {
    work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-notify-'))
    // The notification daemon records every notification it shows.
    await fs.writeFile(path.join(work, 'record.sh'), `#!/bin/sh\nprintf '%s|%s|%s\\n' "$1" "$2" "$3" >> ${work}/shown\n`, { mode: 0o755 })
    await fs.writeFile(path.join(work, 'dunstrc'), `[record]\n    summary = "*"\n    script = "${work}/record.sh"\n`)
    bus = await startSessionBus()
    process.env.DBUS_SESSION_BUS_ADDRESS = bus.address
    service = await startService()
    host = await startHost({ tray: true })
    notifier = startProcess('dunst', ['-config', path.join(work, 'dunstrc')], { env: { ...process.env, DISPLAY: host.display } })
    icon = await trayIconCentre(host.display)

    const login = await host.page(url => url.startsWith('app://localhost/login'))
    await login.waitForSelector('[role="tab"]', { timeout: 20000 })
    await signInWithPassword(login)
    main = await host.page(url => url === 'app://localhost/')
    await main.waitForSelector('.user-info-status[data-status="在线"]', { timeout: 30000 })
    popup = await host.page(url => url.startsWith('app://localhost/msg'))
    await popup.waitForSelector('.msg-popup-header')

    const { data } = await signInDevice('alice_demo')
    alice = route => data('GET', route)
    uid.alice = String((await alice('user/info')).id)
    rooms = Object.fromEntries((await alice('chat/contact/page?pageSize=50')).list.map(contact => [contact.name, contact]))
    uid.bob = rooms.Bob.targetUid
    uid.carol = rooms.Carol.targetUid
  })

  after(async () => {
    await host?.stop()
    await notifier?.stop()
    await service?.stop()
    await bus?.stop()
    delete process.env.DBUS_SESSION_BUS_ADDRESS
    if (work)
      await fs.rm(work, { recursive: true, force: true })
  })

  it('"system" mode: a message reaches the notification daemon even with the main window in front; muted and own ones do not', async () => {
    await sendAs(uid.carol, rooms.Carol.roomId, '静音房间的消息')
    await sendAs(uid.alice, rooms.Bob.roomId, '我在手机上发的')
    await sendAs(uid.bob, rooms.Bob.roomId, '桌面通知')
    await waitFor(async () => (await shown()).length > 0, { what: 'the notification' })
    await sleep(500)
    assert.deepEqual(await shown(), ['岚讯|Bob|桌面通知'])
  })

  it('"system" mode: the icon does not blink and hovering shows no popup', async () => {
    assert.deepEqual(await iconPhases(), ['plain'])
    await pointer('mousemove', icon.x, icon.y)
    await sleep(800)
    assert.equal(await invoke('window|is_visible', { label: 'msgbox' }), false)
    await pointer('mousemove', 10, 900)
  })

  it('"tray" mode chosen in the settings window: unread messages make the icon blink', async () => {
    await main.evaluate(() => window.__LUMIVALE_HOST__.emitTo('main', 'router', { message: '/setting' }))
    const setting = await host.page(url => url.startsWith('app://localhost/desktop/setting'))
    await setting.waitForSelector('.setting-menu-item[data-section="notification"]', { timeout: 20000 })
    await setting.click('.setting-menu-item[data-section="notification"]')
    await setting.waitForSelector('.notification-type')
    await setting.evaluate(() => [...document.querySelectorAll('.notification-type .el-segmented__item')].find(item => item.textContent.trim() === '托盘').click())
    await setting.click('.header-menu-bar button[aria-label="关闭"]')
    await sendAs(uid.bob, rooms['岚讯演示群'].roomId, '群里的新消息')
    await waitFor(async () => (await iconPhases()).length === 2 || undefined, { what: 'the icon to blink', timeoutMs: 15000 })
  })

  it('hovering the icon shows the popup beside it with "新消息 (N)" and a row per unread conversation', async () => {
    await hoverTray()
    await popup.waitForFunction(() => document.querySelectorAll('.msg-popup-row[title="读消息"]').length === 2)
    const rows = await popup.$$eval('.msg-popup-row .msg-popup-name', nodes => nodes.map(node => node.textContent))
    // The demo world holds one pending friend application for alice: its row comes first.
    const { unReadCount: applications } = await alice('chat/user/friend/apply/unread')
    assert.deepEqual(rows, [...(applications ? ['新的好友申请'] : []), '岚讯演示群', 'Bob'])
    const total = await unreadOf('Bob') + await unreadOf('岚讯演示群') + applications
    assert.equal(await popup.$eval('.msg-popup-header', node => node.textContent.trim()), `新消息 (${total})`)
    const place = await invoke('window|outer_position', { label: 'msgbox' })
    const size = await invoke('window|outer_size', { label: 'msgbox' })
    assert.ok(place.x >= 0 && place.y >= 0 && place.x + size.width <= 1600 && place.y + size.height <= 1000, JSON.stringify({ place, size }))
    assert.ok(Math.abs(place.x + size.width - 1600) <= 1, 'a tray in the top right corner puts the popup against the right edge')
  })

  it('a row opens its room in the main window and the service records it read', async () => {
    await invoke('window|hide', { label: 'main' })
    await popup.click(`.msg-popup-row[data-room-id="${rooms.Bob.roomId}"]`)
    await waitFor(async () => invoke('window|is_visible', { label: 'main' }), { what: 'main to show' })
    await main.waitForFunction(() => document.querySelector('.chat-contact-row.is-active .chat-contact-name')?.textContent === 'Bob')
    await waitFor(async () => (await unreadOf('Bob')) === 0 || undefined, { what: 'Bob\'s room read at the service' })
  })

  it('"忽略全部" reads every listed room and the icon stops blinking', async () => {
    await hoverTray()
    await popup.waitForFunction(() => document.querySelectorAll('.msg-popup-row[title="读消息"]').length === 1)
    await popup.click('.msg-popup-ignore')
    await waitFor(async () => (await unreadOf('岚讯演示群')) === 0 || undefined, { what: 'the group read at the service' })
    await pointer('mousemove', 10, 900)
    await waitFor(async () => !(await invoke('window|is_visible', { label: 'msgbox' })) || undefined, { what: 'the popup to hide' })
    await waitFor(async () => (await iconPhases()).join() === 'plain' || undefined, { what: 'the blinking to stop' })
    assert.ok(await unreadOf('Carol') > 0, 'the muted room was not listed, so it keeps its count')
  })
})
