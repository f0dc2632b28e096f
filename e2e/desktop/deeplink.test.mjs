import assert from 'node:assert/strict'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { fileURLToPath } from 'node:url'
import { startHost } from '../support/host.mjs'
import { waitFor } from '../support/process.mjs'

const callback = 'lumivale://oauth/callback?platform=gitee&action=login&token=t%2B1&nickname=%E5%BC%A0+%E4%B8%89&needBind=TRUE'

describe('desktop host: sign-in callbacks through the URL scheme', () => {
  let host
  let login
  const seen = () => login.evaluate(() => window.__seen)

  before(async () => {
    host = await startHost({ args: ['lumivale://oauth/callback?platform=github&action=bind'] })
    login = await host.page(url => url.startsWith('app://localhost/login'))
    await login.waitForFunction(() => document.readyState === 'complete')
    await login.evaluate(async () => {
      window.__seen = []
      for (const name of ['oauth-callback', 'deep-link://new-url'])
        await window.__LUMIVALE_HOST__.listen(name, payload => window.__seen.push({ name, payload }))
    })
    // The start address reaches this listener or went out before it came; either way it is over
    // half a second after the document loaded.
    await sleep(1000)
    await login.evaluate(() => {
      window.__seen.length = 0
    })
  })

  after(async () => {
    await host?.stop()
  })

  it('keeps the addresses the program started with', async () => {
    const current = await login.evaluate(() => window.__LUMIVALE_HOST__.invoke('deep-link|get_current'))
    assert.deepEqual(current, ['lumivale://oauth/callback?platform=github&action=bind'])
  })

  it('a later start hands its callback to the pages, in key order, and brings the login window back', async () => {
    await login.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|minimize', { label: 'login' }))
    const { result } = await host.startAgain([callback, 'lumivale://somewhere/else'])
    assert.equal(result?.code, 0)
    await waitFor(async () => (await seen()).some(e => e.name === 'oauth-callback'), { what: 'oauth-callback' })
    const events = await seen()
    assert.deepEqual(events.find(e => e.name === 'deep-link://new-url').payload, [callback, 'lumivale://somewhere/else'])
    const callbacks = events.filter(e => e.name === 'oauth-callback')
    assert.equal(callbacks.length, 1, 'addresses other than the callback are ignored')
    const payload = callbacks[0].payload
    assert.deepEqual(Object.keys(payload), ['platform', 'action', 'error', 'raw_url', 'needBind', 'token', 'oauthKey', 'nickname', 'avatar', 'email', 'message', 'errorCode', 'bindSuccess'])
    assert.deepEqual(payload, {
      platform: 'gitee',
      action: 'login',
      error: null,
      raw_url: callback,
      needBind: false,
      token: 't+1',
      oauthKey: null,
      nickname: '张 三',
      avatar: null,
      email: null,
      message: null,
      errorCode: null,
      bindSuccess: null,
    })
    assert.equal(await login.evaluate(() => window.__LUMIVALE_HOST__.invoke('window|is_minimized', { label: 'login' })), false)
  })
})

describe('desktop host: a sign-in callback the program starts with', () => {
  const address = 'lumivale://oauth/callback?platform=github&action=login&token=abc'
  let host
  let page

  before(async () => {
    host = await startHost({
      args: [address],
      client: {
        root: path.join(path.dirname(fileURLToPath(import.meta.url)), '../support/late-listener'),
        delays: { '/held.png': 4000 },
      },
    })
    page = await host.page(url => url.startsWith(`${host.origin}/login`))
  })

  after(async () => {
    await host?.stop()
  })

  it('waits for the page that listens 1.5 s after it started, and arrives once', async () => {
    const received = () => page.evaluate(() => window.__received)
    await waitFor(async () => (await received()).length > 0, { what: 'oauth-callback', timeoutMs: 20000 })
    // Past the load and the half second after it: nothing comes again.
    await page.waitForFunction(() => document.readyState === 'complete', { timeout: 20000 })
    await sleep(1000)
    const [first, ...more] = await received()
    assert.deepEqual(more, [])
    assert.notEqual(first.readyState, 'complete', 'delivered when the page listened, not after the load')
    assert.deepEqual(first.payload, {
      platform: 'github',
      action: 'login',
      error: null,
      raw_url: address,
      needBind: null,
      token: 'abc',
      oauthKey: null,
      nickname: null,
      avatar: null,
      email: null,
      message: null,
      errorCode: null,
      bindSuccess: null,
    })
  })
})
