import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import { execFile } from 'node:child_process'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { promisify } from 'node:util'
import { startHost } from '../support/host.mjs'
import { apiBase, servicePort, startService } from '../support/service.mjs'
import { signInWithPassword } from '../support/session.mjs'

const run = promisify(execFile)
const shotDir = process.env.LUMIVALE_SHOT_DIR ?? os.tmpdir()
const MiB = 1024 * 1024
const MessageType = { FILE: 4 }

describe('desktop: files dragged onto the main window from the file manager', () => {
  let service
  let host
  let main
  let folder
  const notes = Buffer.from('trail notes\n第二行\n'.repeat(200))

  // Local files as a file manager would offer them: one to send and one of each kind that is refused.
  async function makeFiles() {
    folder = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-drop-'))
    await fs.writeFile(path.join(folder, 'trail notes.txt'), notes)
    await fs.writeFile(path.join(folder, 'README'), 'no extension')
    await fs.writeFile(path.join(folder, 'song.mp3'), 'ID3')
    await fs.writeFile(path.join(folder, 'panorama.png'), Buffer.alloc(3 * MiB + 1))
    await fs.mkdir(path.join(folder, 'album.2024'))
  }

  // The window system's drag over the main window, through the test build's hook.
  const drag = (phase, names = []) => main.evaluate(
    (phase, paths) => window.__LUMIVALE_HOST__.invoke('test|drag_files', { phase, paths, x: innerWidth / 2, y: innerHeight / 2 }),
    phase,
    names.map(name => path.join(folder, name)),
  )
  const overlayShown = () => main.evaluate(() => !!document.querySelector('[data-testid="window-drop"]'))
  const toasts = () => main.$$eval('.el-message', nodes => nodes.map(node => node.textContent.trim()))
  const shoot = name => run('import', ['-silent', '-window', 'root', path.join(shotDir, name)], { env: { ...process.env, DISPLAY: host.display } })

  before(async () => {
    await makeFiles()
    service = await startService()
    host = await startHost()
    await signInWithPassword(await host.page(url => url.startsWith('app://localhost/login')))
    main = await host.page(url => url === 'app://localhost/')
    await main.waitForFunction(() => [...document.querySelectorAll('.chat-contact-row')].some(row => row.textContent.includes('Bob')), { timeout: 20000 })
    await main.evaluate(() => [...document.querySelectorAll('.chat-contact-row')].find(row => row.querySelector('.chat-contact-name')?.textContent.trim() === 'Bob').click())
    await main.waitForSelector('#message-input')
  })

  const openRoom = async (name) => {
    await main.evaluate(name => [...document.querySelectorAll('.chat-contact-row')].find(row => row.querySelector('.chat-contact-name')?.textContent.trim() === name).click(), name)
    await main.waitForFunction(name => document.querySelector('.chat-room-info')?.textContent.includes(name), {}, name)
  }

  after(async () => {
    await host?.stop()
    await service?.stop()
    if (folder)
      await fs.rm(folder, { recursive: true, force: true })
  })

  it('covers the whole window while files hover and uncovers it when they leave', async () => {
    await drag('hover', ['trail notes.txt'])
    await main.waitForSelector('[data-testid="window-drop"]')
    const cover = await main.$eval('[data-testid="window-drop"]', (node) => {
      const box = node.getBoundingClientRect()
      return { text: node.textContent.trim(), share: (box.width * box.height) / (innerWidth * innerHeight) }
    })
    assert.equal(cover.text, '拖拽文件到此处上传')
    assert.ok(cover.share > 0.9, `the overlay covers ${cover.share} of the window`)
    await shoot('desktop-file-drop-light.png')
    await main.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'dark' }])
    await main.waitForFunction(() => document.documentElement.classList.contains('dark'))
    await new Promise(resolve => setTimeout(resolve, 300))
    await shoot('desktop-file-drop-dark.png')
    await main.emulateMediaFeatures([{ name: 'prefers-color-scheme', value: 'light' }])

    await drag('leave')
    await main.waitForFunction(() => !document.querySelector('[data-testid="window-drop"]'))
    assert.equal(await main.$$eval('#message-input .input-chip', chips => chips.length), 0)
  })

  it('refuses what it cannot send, takes the file as a chip and sends it byte for byte', async () => {
    const names = ['album.2024', 'README', 'song.mp3', 'panorama.png', 'trail notes.txt', 'gone.txt']
    await drag('hover', names)
    await drag('drop', names)
    await main.waitForSelector('#message-input .input-chip[data-type="file"]', { timeout: 15000 })
    assert.equal(await overlayShown(), false)
    const warnings = await toasts()
    for (const text of ['暂不支持文件夹上传！', '无法判断该文件类型！', '暂不支持该文件类型上传！', '文件大小超过限制，最大支持3.00 MB'])
      assert.ok(warnings.includes(text), `"${text}" among ${JSON.stringify(warnings)}`)
    assert.equal(await main.$$eval('#message-input .input-chip', chips => chips.length), 1, 'only the text file became a chip')

    await main.focus('#message-input')
    await main.keyboard.press('Enter')
    const record = await main.waitForFunction(async (base) => {
      const headers = { Authorization: localStorage.getItem('user:token') }
      const contacts = await (await fetch(`${base}chat/contact/page?pageSize=50`, { headers })).json()
      const roomId = contacts.data.list.find(contact => contact.name === 'Bob').roomId
      const list = (await (await fetch(`${base}chat/message/page?roomId=${roomId}&pageSize=20`, { headers })).json()).data.list
      return list.find(item => item.message.body?.fileName === 'trail notes.txt') ?? false
    }, { timeout: 60000, polling: 500 }, apiBase).then(handle => handle.jsonValue())
    assert.equal(record.message.type, MessageType.FILE)
    assert.equal(record.message.body.size, notes.length)
    const stored = await fetch(`http://127.0.0.1:${servicePort}/oss/${record.message.body.url}`)
    assert.ok(Buffer.from(await stored.arrayBuffer()).equals(notes), 'the stored bytes are the file\'s')
    await main.waitForFunction(() => [...document.querySelectorAll('.msg-file-name')].some(name => name.textContent === 'trail notes.txt'), { timeout: 20000 })
  })

  it('in an AI room shows no overlay and takes no file', async () => {
    await openRoom('岚AI')
    await drag('hover', ['trail notes.txt'])
    // Time for the host's event to reach the page, as it did in the private room.
    await new Promise(resolve => setTimeout(resolve, 500))
    assert.equal(await overlayShown(), false)
    await drag('drop', ['trail notes.txt'])
    await main.waitForFunction(() => [...document.querySelectorAll('.el-message')].some(node => node.textContent.includes('AI对话暂不支持附件输入！')), { timeout: 10000 })
    assert.equal(await main.$$eval('#message-input .input-chip', chips => chips.length), 0)
    await openRoom('Bob')
  })
})
