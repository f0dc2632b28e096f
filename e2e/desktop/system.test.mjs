import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import { execFile } from 'node:child_process'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { promisify } from 'node:util'
import { startHost } from '../support/host.mjs'
import { startProcess, waitFor } from '../support/process.mjs'
import { xdotool } from '../support/x11.mjs'

const run = promisify(execFile)

// A session bus of the test's own, as a desktop session has one.
async function startSessionBus() {
  const daemon = startProcess('dbus-daemon', ['--session', '--nofork', '--print-address=1'])
  const address = await waitFor(() => daemon.output.stdout.split('\n')[0].trim(), { what: 'the session bus address' })
  return { address, stop: () => daemon.stop() }
}

async function ownsName(env, name) {
  const { stdout } = await run('dbus-send', ['--session', '--print-reply', '--dest=org.freedesktop.DBus', '/org/freedesktop/DBus', 'org.freedesktop.DBus.NameHasOwner', `string:${name}`], { env })
  return stdout.includes('boolean true')
}

describe('desktop host: system facilities from a page', () => {
  let bus
  let host
  let login
  let work
  let notifier
  let keyring
  const daemonEnv = () => ({ ...process.env, DISPLAY: host.display })
  const invoke = (command, args) => login.evaluate(
    (c, a) => window.__LUMIVALE_HOST__.invoke(c, a).then(value => ({ value }), error => ({ error })),
    command,
    args,
  )
  const recorded = async name => (await fs.readFile(path.join(work, name), 'utf8').catch(() => '')).split('\n').filter(Boolean)

  before(async () => {
    work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-system-'))
    // The system's opener is xdg-open: a recording one comes first on PATH.
    await fs.mkdir(path.join(work, 'bin'))
    await fs.writeFile(path.join(work, 'bin/xdg-open'), `#!/bin/sh\nprintf '%s\\n' "$1" >> ${work}/opened\n`, { mode: 0o755 })
    // The notification daemon records every notification it shows.
    await fs.writeFile(path.join(work, 'record.sh'), `#!/bin/sh\nprintf '%s|%s|%s\\n' "$1" "$2" "$3" >> ${work}/shown\n`, { mode: 0o755 })
    await fs.writeFile(path.join(work, 'dunstrc'), `[record]\n    summary = "*"\n    script = "${work}/record.sh"\n`)

    bus = await startSessionBus()
    process.env.DBUS_SESSION_BUS_ADDRESS = bus.address
    process.env.PATH = `${path.join(work, 'bin')}:${process.env.PATH}`
    host = await startHost()
    notifier = startProcess('dunst', ['-config', path.join(work, 'dunstrc')], { env: daemonEnv() })
    const keyringHome = path.join(work, 'keyring-home')
    await fs.mkdir(keyringHome)
    keyring = startProcess('sh', ['-c', 'printf throwaway | exec gnome-keyring-daemon --foreground --unlock --components=secrets'], {
      env: { ...daemonEnv(), HOME: keyringHome, XDG_DATA_HOME: path.join(keyringHome, 'data') },
    })
    await waitFor(() => ownsName(daemonEnv(), 'org.freedesktop.Notifications'), { what: 'the notification daemon' })
    await waitFor(() => ownsName(daemonEnv(), 'org.freedesktop.secrets'), { what: 'the Secret Service' })
    login = await host.page(url => url.startsWith('app://localhost/login'))
    await login.waitForFunction(() => document.readyState === 'complete')
  })

  after(async () => {
    await host?.stop()
    await notifier?.stop()
    await keyring?.stop()
    await bus?.stop()
    delete process.env.DBUS_SESSION_BUS_ADDRESS
    if (work)
      await fs.rm(work, { recursive: true, force: true })
  })

  it('resolves the per-user data directory and finds the resource files beside the program', async () => {
    const appData = await invoke('path|resolve_directory', { directory: 'AppData' })
    assert.deepEqual(appData, { value: path.join(host.env.XDG_DATA_HOME, 'com.lumivale.chat') })
    const resource = (await invoke('path|resolve_directory', { directory: 'Resource' })).value
    // The tray's images: default, online, offline and new message.
    for (const image of [['icons', 'icon.png'], ['res', 'online.png'], ['res', 'offline.png'], ['res', 'msg.png']]) {
      const file = (await invoke('path|join', { paths: [resource, ...image] })).value
      assert.deepEqual(await invoke('path|extname', { path: file }), { value: 'png' })
      const bytes = Buffer.from((await invoke('fs|read_file', { path: file })).value)
      assert.equal(bytes.subarray(1, 4).toString(), 'PNG', file)
      assert.deepEqual(await invoke('tray|set_icon', { icon: file }), { value: null }, file)
    }
  })

  it('reads a dropped file as bytes and text, with its information', async () => {
    const file = path.join(work, '拖放.txt')
    await fs.writeFile(file, '岚讯')
    const stat = (await invoke('fs|stat', { path: file })).value
    assert.equal(stat.isFile, true)
    assert.equal(stat.size, 6)
    assert.deepEqual(await invoke('fs|read_file', { path: file }), { value: [...Buffer.from('岚讯')] })
    assert.deepEqual(await invoke('fs|read_text_file', { path: file }), { value: '岚讯' })
    assert.match((await invoke('fs|read_file', { path: path.join(work, 'none') })).error, /^failed to open /)
  })

  it('puts text and pictures on the X clipboard and reads them back', async () => {
    assert.deepEqual(await invoke('clipboard-manager|write_text', { text: '复制的文字' }), { value: null })
    assert.deepEqual(await invoke('clipboard-manager|read_text'), { value: '复制的文字' })
    const picture = await login.evaluate(async () => {
      const canvas = new OffscreenCanvas(4, 3)
      canvas.getContext('2d').fillRect(0, 0, 4, 3)
      return [...new Uint8Array(await (await canvas.convertToBlob()).arrayBuffer())]
    })
    assert.deepEqual(await invoke('clipboard-manager|write_image', { image: picture }), { value: null })
    const png = Buffer.from((await invoke('clipboard-manager|read_image')).value)
    assert.equal(png.subarray(1, 4).toString(), 'PNG')
    assert.deepEqual([png.readUInt32BE(16), png.readUInt32BE(20)], [4, 3])
  })

  it('registers and removes the auto-start entry with the launcher arguments', async () => {
    const entry = path.join(host.env.XDG_CONFIG_HOME, 'autostart/Lumivale.desktop')
    assert.deepEqual(await invoke('autostart|enable'), { value: null })
    assert.deepEqual(await invoke('autostart|is_enabled'), { value: true })
    const exec = (await fs.readFile(entry, 'utf8')).split('\n').find(line => line.startsWith('Exec='))
    assert.match(exec, /^Exec="\/.+\/lumivale" --flag1 --flag2$/)
    assert.deepEqual(await invoke('autostart|disable'), { value: null })
    assert.deepEqual(await invoke('autostart|is_enabled'), { value: false })
    await assert.rejects(fs.access(entry))
  })

  it('shows a notification through the daemon on the session bus', async () => {
    assert.deepEqual(await invoke('notification|is_permission_granted'), { value: true })
    assert.deepEqual(await invoke('notification|notify', { title: 'alice_demo', body: '你好', number: 1 }), { value: null })
    const shown = await waitFor(async () => (await recorded('shown')).length && recorded('shown'), { what: 'the notification' })
    assert.deepEqual(shown, ['岚讯|alice_demo|你好'])
  })

  it('keeps a secret in the Secret Service and removes it', async () => {
    const name = 'account-history-key'
    assert.deepEqual(await invoke('credentials|get', { name }), { value: null })
    assert.deepEqual(await invoke('credentials|set', { name, secret: 'a2V5' }), { value: null })
    assert.deepEqual(await invoke('credentials|get', { name }), { value: 'a2V5' })
    assert.deepEqual(await invoke('credentials|delete', { name }), { value: null })
    assert.deepEqual(await invoke('credentials|get', { name }), { value: null })
  })

  it('opens addresses with the system and refuses programs', async () => {
    assert.deepEqual(await invoke('opener|open_url', { url: 'mailto:bob@demo.lumivale' }), { value: null })
    assert.match((await invoke('opener|open_url', { url: '/bin/sh' })).error, /not an address with a scheme/)
    assert.match((await invoke('shell|open', { path: `file://${work}/dunstrc` })).error, /the shell opens web, mail and telephone addresses only/)
    assert.deepEqual(await invoke('shell|open', { path: 'https://lumivale.chat/' }), { value: null })
    const opened = await waitFor(async () => (await recorded('opened')).length === 2 && recorded('opened'), { what: 'two opened addresses' })
    assert.deepEqual(opened, ['mailto:bob@demo.lumivale', 'https://lumivale.chat/'])
  })

  it('answers a confirmation when the user presses Enter, and the page stays responsive meanwhile', async () => {
    const answer = invoke('dialog|confirm', { message: '确定删除吗？', title: '删除确认', okLabel: '删除', cancelLabel: '取消' })
    const dialog = await waitFor(async () => {
      try {
        return (await xdotool(host.display, 'search', '--onlyvisible', '--name', '删除确认')).stdout.trim().split('\n')[0]
      }
      catch { return null }
    }, { what: 'the confirmation dialog' })
    assert.deepEqual(await login.evaluate(() => 1 + 1), 2)
    await xdotool(host.display, 'windowfocus', '--sync', dialog)
    await xdotool(host.display, 'key', 'Return')
    assert.deepEqual(await answer, { value: true })
  })
})
