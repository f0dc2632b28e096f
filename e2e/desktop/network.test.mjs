import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import { execFileSync } from 'node:child_process'
import crypto from 'node:crypto'
import fs from 'node:fs/promises'
import http from 'node:http'
import net from 'node:net'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import puppeteer from 'puppeteer-core'
import { startHost } from '../support/host.mjs'
import { hostBinary, repoRoot } from '../support/paths.mjs'
import { freePort, waitFor } from '../support/process.mjs'

const resetText = 'WebSocket protocol error: Connection reset without closing handshake'

function listening(server) {
  return new Promise(resolve => server.listen(0, '127.0.0.1', () => resolve(server.address().port)))
}

// HTTP answers by path, changeable while the test runs.
async function startHttp(routes) {
  const server = http.createServer((request, response) => {
    const body = routes[new URL(request.url, 'http://x').pathname]
    response.writeHead(body ? 200 : 404, { 'Content-Length': body ? body.length : 0 })
    response.end(body)
  })
  const port = await listening(server)
  return { routes, url: p => `http://127.0.0.1:${port}${p}`, close: () => new Promise(r => server.close(r)) }
}

// A minimal WebSocket peer: text frames, close frames, and a reset on demand.
async function startWebSocketServer() {
  const peers = []
  const server = net.createServer((socket) => {
    socket.once('data', (request) => {
      const key = /Sec-WebSocket-Key: (\S+)/i.exec(request.toString())[1]
      const accept = crypto.createHash('sha1').update(`${key}258EAFA5-E914-47DA-95CA-C5AB0DC85B11`).digest('base64')
      socket.write(`HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ${accept}\r\n\r\n`)
      const peer = { request: request.toString(), texts: [], close: null, socket }
      const frame = (opcode, payload) => Buffer.concat([Buffer.from([0x80 | opcode, payload.length]), payload])
      peer.sendText = text => socket.write(frame(1, Buffer.from(text)))
      let buffered = Buffer.alloc(0)
      socket.on('data', (chunk) => {
        buffered = Buffer.concat([buffered, chunk])
        // Client frames are masked and short here.
        while (buffered.length >= 6 && buffered.length >= 6 + (buffered[1] & 0x7F)) {
          const opcode = buffered[0] & 0x0F
          const length = buffered[1] & 0x7F
          const mask = buffered.subarray(2, 6)
          const payload = Buffer.from(buffered.subarray(6, 6 + length).map((b, i) => b ^ mask[i % 4]))
          buffered = buffered.subarray(6 + length)
          if (opcode === 1) {
            peer.texts.push(payload.toString())
            peer.sendText(`echo:${payload}`)
          }
          else if (opcode === 8) {
            peer.close = { code: payload.readUInt16BE(0), reason: payload.subarray(2).toString() }
            socket.end(frame(8, payload))
          }
        }
      })
      peers.push(peer)
    })
  })
  const port = await listening(server)
  return { url: `ws://127.0.0.1:${port}/ws/?Authorization=t0k`, peers, close: () => new Promise(r => server.close(r)) }
}

// Events of one channel, collected in the page.
async function collect(page, channel) {
  await page.evaluate(async (c) => {
    window.__events ??= {}
    window.__events[c] = []
    await window.__LUMIVALE_HOST__.listen(c, payload => window.__events[c].push(payload))
  }, channel)
  return () => page.evaluate(c => window.__events[c], channel)
}

describe('desktop host: WebSocket, download and update', () => {
  let work
  let feed
  let host
  let login
  let relaunched
  const invoke = (command, args) => login.evaluate(
    (c, a) => window.__LUMIVALE_HOST__.invoke(c, a).then(value => ({ value }), error => ({ error })),
    command,
    args,
  )

  before(async () => {
    // The host runs from a copy, so the update never touches the build output.
    work = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-update-'))
    await fs.cp(path.join(repoRoot, 'src/resources'), work, { recursive: true })
    await fs.copyFile(hostBinary, path.join(work, 'lumivale'))
    execFileSync('minisign', ['-G', '-W', '-p', path.join(work, 'release.pub'), '-s', path.join(work, 'release.key')])
    feed = await startHttp({})
    host = await startHost({
      client: 'blank',
      binary: path.join(work, 'lumivale'),
      env: {
        LUMIVALE_UPDATER_ENDPOINT: feed.url('/api/res/app/latest'),
        LUMIVALE_UPDATER_PUBKEY: (await fs.readFile(path.join(work, 'release.pub'))).toString('base64'),
      },
    })
    login = await host.page(url => url.startsWith(`${host.origin}/login`))
    await login.waitForFunction(() => document.readyState === 'complete')
  })

  after(async () => {
    await relaunched?.browser.disconnect().catch(() => {})
    if (relaunched?.pid)
      process.kill(relaunched.pid, 'SIGKILL')
    await host?.stop()
    await feed?.close()
    if (work)
      await fs.rm(work, { recursive: true, force: true })
  })

  it('relays WebSocket text both ways, closes with code and reason, and reports a reset', async () => {
    const server = await startWebSocketServer()
    try {
      const opened = await invoke('websocket|connect', { url: server.url, headers: { 'X-Client': 'desktop' } })
      assert.equal(typeof opened.value, 'number', JSON.stringify(opened))
      const frames = await collect(login, `websocket://${opened.value}`)
      await waitFor(() => server.peers.length === 1, { what: 'the peer' })
      assert.match(server.peers[0].request, /X-Client: desktop/i)

      assert.deepEqual(await invoke('websocket|send', { id: opened.value, message: { type: 'Text', data: '{"type":2,"data":null}' } }), { value: null })
      await waitFor(async () => (await frames()).length === 1, { what: 'the echo' })
      server.peers[0].sendText('pushed')
      await waitFor(async () => (await frames()).length === 2, { what: 'the push' })
      await invoke('websocket|send', { id: opened.value, message: { type: 'Close', data: { code: 1000, reason: 'Disconnected by client' } } })
      await waitFor(async () => (await frames()).length === 3, { what: 'the close' })
      assert.deepEqual((await frames()).slice(0, 2), [
        { type: 'Text', data: 'echo:{"type":2,"data":null}' },
        { type: 'Text', data: 'pushed' },
      ])
      assert.equal((await frames())[2].type, 'Close')
      assert.deepEqual(server.peers[0].close, { code: 1000, reason: 'Disconnected by client' })

      const second = await invoke('websocket|connect', { url: server.url })
      const secondFrames = await collect(login, `websocket://${second.value}`)
      await waitFor(() => server.peers.length === 2, { what: 'the second peer' })
      server.peers[1].socket.destroy()
      await waitFor(async () => (await secondFrames()).length === 1, { what: 'the reset' })
      assert.deepEqual(await secondFrames(), [{ type: 'Error', data: resetText }])
    }
    finally {
      await server.close()
    }
  })

  it('closes the connections of a window when the window goes', async () => {
    const server = await startWebSocketServer()
    try {
      assert.deepEqual(await invoke('create_window', { label: 'extend', url: '/extend/socket', title: '扩展' }), { value: null })
      const extend = await host.page(url => url === `${host.origin}/extend/socket`)
      await extend.waitForFunction(() => document.readyState === 'complete')
      const id = await extend.evaluate(url => window.__LUMIVALE_HOST__.invoke('websocket|connect', { url }), server.url)
      assert.equal(typeof id, 'number')
      await waitFor(() => server.peers.length === 1, { what: 'the peer' })
      assert.deepEqual(await invoke('window|destroy', { label: 'extend' }), { value: null })
      await waitFor(() => server.peers[0].close, { what: 'the closing handshake' })
      assert.equal(server.peers[0].close.code, 1001)
    }
    finally {
      await server.close()
    }
  })

  it('downloads a file with progress for every chunk', async () => {
    const body = crypto.randomBytes(3 * 1024 * 1024)
    const files = await startHttp({ '/oss/file.bin': body })
    try {
      const progress = await collect(login, 'download://7')
      const target = path.join(work, 'file.bin')
      const answer = await invoke('upload|download', {
        id: 7,
        url: files.url('/oss/file.bin'),
        path: target,
        headers: { 'Content-Type': 'application/octet-stream' },
        progressChannel: 'download://7',
      })
      assert.deepEqual(answer, { value: null })
      assert.ok((await fs.readFile(target)).equals(body))
      await waitFor(async () => (await progress()).reduce((sum, e) => sum + e.progress, 0) === body.length, { what: 'all progress' })
      for (const event of await progress())
        assert.deepEqual([event.id, event.total], [7, body.length])
    }
    finally {
      await files.close()
    }
  })

  it('refuses a tampered update, then installs a signed one and starts it again', async () => {
    const installed = path.join(work, 'lumivale')
    const original = await fs.readFile(installed)
    // The new version launches a second copy of the host with DevTools on another port.
    const newPort = await freePort()
    await fs.copyFile(hostBinary, path.join(work, 'lumivale-next'))
    const pidFile = path.join(work, 'relaunched.pid')
    const launcher = Buffer.from(`#!/bin/sh\necho $$ > '${pidFile}'\nQTWEBENGINE_REMOTE_DEBUGGING=127.0.0.1:${newPort} exec '${path.join(work, 'lumivale-next')}' "$@"\n`)
    await fs.writeFile(path.join(work, 'package'), launcher)
    execFileSync('minisign', ['-S', '-W', '-s', path.join(work, 'release.key'), '-m', path.join(work, 'package')])
    const signature = (await fs.readFile(path.join(work, 'package.minisig'))).toString('base64')
    const publish = (file, body) => {
      feed.routes[file] = body
      feed.routes['/api/res/app/latest'] = Buffer.from(JSON.stringify({
        version: '2.0.0',
        notes: '新版本',
        pub_date: '2026-01-01T00:00:00Z',
        platforms: { 'linux-x86_64': { url: feed.url(file), signature } },
      }))
    }

    publish('/tampered', Buffer.concat([launcher, Buffer.from('# one more line\n')]))
    const offer = await invoke('updater|check')
    assert.equal(offer.value?.version, '2.0.0', JSON.stringify(offer))
    assert.equal(offer.value.currentVersion, '1.0.0')
    const refused = await invoke('updater|download_and_install', { rid: offer.value.rid })
    assert.equal(refused.error, 'the update\'s signature is not valid: signature verification failed')
    assert.ok((await fs.readFile(installed)).equals(original), 'the program is untouched')
    assert.deepEqual(await invoke('os|platform'), { value: 'linux' }, 'the program keeps running')

    publish('/package', launcher)
    const update = await invoke('updater|check')
    const progress = await collect(login, 'update://progress')
    assert.deepEqual(await invoke('updater|download', { rid: update.value.rid, progressChannel: 'update://progress' }), { value: null })
    const events = await progress()
    assert.deepEqual(events[0], { event: 'Started', data: { contentLength: launcher.length } })
    assert.deepEqual(events.at(-1), { event: 'Finished' })
    assert.equal(events.slice(1, -1).reduce((sum, e) => sum + e.data.chunkLength, 0), launcher.length)

    await invoke('updater|install', { rid: update.value.rid }).catch(() => {})
    assert.equal((await host.exited).code, 0, 'the old process ends')
    assert.ok((await fs.readFile(installed)).equals(launcher), 'the program was replaced')
    const browserURL = `http://127.0.0.1:${newPort}`
    await waitFor(async () => (await fetch(`${browserURL}/json/version`)).ok, { what: 'the relaunched host', timeoutMs: 30000 })
    relaunched = { pid: Number(await fs.readFile(pidFile, 'utf8')) }
    relaunched.browser = await puppeteer.connect({ browserURL, defaultViewport: null, protocolTimeout: 30000 })
    const target = await relaunched.browser.waitForTarget(t => t.url().startsWith(`${host.origin}/login`), { timeout: 20000 })
    const page = await target.page()
    await page.waitForFunction(() => document.readyState === 'complete')
    assert.equal(await page.evaluate(() => window.__LUMIVALE_HOST__.invoke('app|version')), '1.0.0')
  })
})
