import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { startBrowser } from '../support/browser.mjs'
import { apiBase, startService } from '../support/service.mjs'
import { startStaticSite } from '../support/static.mjs'

describe('browser: the client as a web site against the reference service', () => {
  let site
  let service
  let browser

  before(async () => {
    site = await startStaticSite()
    service = await startService({ corsOrigins: [site.origin] })
    browser = await startBrowser()
  })

  after(async () => {
    await browser?.stop()
    await service?.stop()
    await site?.stop()
  })

  it('renders the sign-in header on /login with the web root class', async () => {
    const page = await browser.context.newPage()
    const constants = page.waitForResponse(`${apiBase}res/system/constant`)
    await page.goto(`${site.origin}/login`)
    // The boot document's placeholder and sign-in form also show the name; the application draws in #app.
    await page.locator('#app header').getByText('岚讯', { exact: true }).waitFor()
    // The boot document carries the product title; the sign-in page then sets its own.
    const bootDocument = await (await fetch(`${site.origin}/login`)).text()
    assert.ok(bootDocument.includes('<title>Lumivale | 岚讯 - 轻量、高效的即时通讯平台</title>'))
    assert.equal(await page.title(), '登录 - 岚讯')
    assert.ok(await page.evaluate(() => document.documentElement.classList.contains('web')))
    assert.equal(await page.evaluate(() => typeof window.__LUMIVALE_HOST__), 'undefined')

    // The start-up load of the system constants crosses origins to the service and succeeds.
    const response = await constants
    assert.equal(response.status(), 200)
    assert.equal(response.headers()['access-control-allow-origin'], site.origin)
    const envelope = await response.json()
    assert.equal(envelope.code, 20000)
    assert.equal(envelope.data.ossInfo.image.fileSize, 3145728)
    await page.close()
  })

  it('cannot read the service from an origin it does not know', async () => {
    const page = await browser.context.newPage()
    await page.goto(`${site.origin}/login`)
    const outcome = await page.evaluate(async (url) => {
      // A sandboxed frame has an opaque origin, which the service does not allow.
      const frame = document.createElement('iframe')
      frame.sandbox = 'allow-scripts'
      frame.srcdoc = `<script>fetch(${JSON.stringify(url)}).then(() => parent.postMessage('read', '*'), () => parent.postMessage('blocked', '*'))<\/script>`
      const answer = new Promise(resolve => window.addEventListener('message', e => resolve(e.data), { once: true }))
      document.body.append(frame)
      return answer
    }, `${apiBase}res/system/constant`)
    assert.equal(outcome, 'blocked')
    await page.close()
  })
})
