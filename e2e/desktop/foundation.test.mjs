import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { startHost } from '../support/host.mjs'
import { waitFor } from '../support/process.mjs'
import { apiBase, startService } from '../support/service.mjs'

describe('desktop host: start, bridge and single instance', () => {
  let service
  let host
  let login

  before(async () => {
    service = await startService()
    host = await startHost()
    login = await host.page(url => url.startsWith('app://localhost/login'))
  })

  after(async () => {
    await host?.stop()
    await service?.stop()
  })

  it('loads the login window from the executable at app://localhost/login', async () => {
    assert.equal(login.url(), 'app://localhost/login')
    await login.waitForFunction(() => document.readyState === 'complete')
    assert.equal(await login.evaluate(() => window.location.origin), 'app://localhost')
  })

  it('gives the page the host object with its window label', async () => {
    assert.equal(await login.evaluate(() => window.__LUMIVALE_HOST__.label), 'login')
    const keys = await login.evaluate(() => Object.keys(window.__LUMIVALE_HOST__).sort())
    assert.deepEqual(keys, ['emit', 'emitTo', 'invoke', 'label', 'listen'])
  })

  it('gives frames of other origins neither the host object nor the channel', async () => {
    await login.evaluate((url) => {
      const frame = document.createElement('iframe')
      frame.src = url
      document.body.append(frame)
    }, `${apiBase}res/system/constant`)
    const frame = await waitFor(() => login.frames().find(f => f.url().startsWith(apiBase)), { what: 'the frame' })
    await frame.waitForFunction(() => document.readyState === 'complete')
    assert.deepEqual(await frame.evaluate(() => [typeof window.__LUMIVALE_HOST__, typeof window.qt?.webChannelTransport]), ['undefined', 'undefined'])
  })

  it('answers the operating-system and application commands', async () => {
    const answers = await login.evaluate(async () => {
      const host = window.__LUMIVALE_HOST__
      return {
        platform: await host.invoke('os|platform'),
        osType: await host.invoke('os|os_type'),
        arch: await host.invoke('os|arch'),
        version: await host.invoke('os|version'),
        appVersion: await host.invoke('app|version'),
      }
    })
    assert.equal(answers.platform, 'linux')
    assert.equal(answers.osType, 'linux')
    assert.equal(answers.appVersion, '1.0.0')
    assert.match(answers.arch, /^\w+$/)
    assert.equal(typeof answers.version, 'string')
  })

  it('rejects unknown commands and bad arguments, naming the command', async () => {
    const errors = await login.evaluate(async () => {
      const host = window.__LUMIVALE_HOST__
      const failure = p => p.then(() => 'resolved', e => String(e))
      return [
        await failure(host.invoke('os|no_such_command')),
        await failure(host.invoke('os|platform', [1, 2])),
        await failure(host.invoke('os|platform', 'text')),
      ]
    })
    assert.equal(errors[0], 'unknown command: os|no_such_command')
    assert.equal(errors[1], 'os|platform: arguments must be a JSON object')
    assert.equal(errors[2], 'os|platform: arguments must be a JSON object')
  })

  it('delivers events emitted by a page to listeners, and stops after unlisten', async () => {
    const received = await login.evaluate(async () => {
      const host = window.__LUMIVALE_HOST__
      const seen = []
      const unlisten = await host.listen('e2e-ping', payload => seen.push(payload))
      await host.emit('e2e-ping', { n: 1, text: '岚讯' })
      await host.emitTo('login', 'e2e-ping', 2)
      await host.emitTo('nobody', 'e2e-ping', 3)
      await new Promise(resolve => setTimeout(resolve, 300))
      unlisten()
      await host.emit('e2e-ping', 4)
      await new Promise(resolve => setTimeout(resolve, 300))
      return seen
    })
    assert.deepEqual(received, [{ n: 1, text: '岚讯' }, 2])
  })

  it('marks the boot document "desktop" once the platform is stored', async () => {
    await waitFor(() => login.evaluate(() => localStorage.getItem('osType') === 'linux'), { what: 'osType stored' })
    await login.reload({ waitUntil: 'domcontentloaded' })
    assert.ok(await login.evaluate(() => document.documentElement.classList.contains('desktop')))
  })

  it('a second start hands over and exits with 0 without a new window', async () => {
    const before = await host.pageUrls()
    const { result } = await host.startAgain()
    assert.ok(result, 'the second process did not exit')
    assert.equal(result.code, 0)
    await new Promise(resolve => setTimeout(resolve, 1000))
    assert.deepEqual(await host.pageUrls(), before)
  })

  it('serves unknown routes as the application and fails missing assets', async () => {
    // Chromium 102 has no fetch() on custom schemes; XHR reaches the scheme handler.
    const results = await login.evaluate(async () => {
      const get = path => new Promise((resolve) => {
        const request = new XMLHttpRequest()
        request.open('GET', path)
        request.onload = () => resolve({ status: request.status, type: request.getResponseHeader('content-type'), body: request.responseText })
        request.onerror = () => resolve('failed')
        request.send()
      })
      return { missing: await get('/no/such/file.js'), route: await get('/some/route'), index: await get('/index.html') }
    })
    assert.equal(results.missing, 'failed')
    assert.equal(results.route.status, 200)
    assert.match(results.route.type, /^text\/html/)
    assert.equal(results.route.body, results.index.body)
  })
})
