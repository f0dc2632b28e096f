import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { signInOnPage } from './browser-sign-in.mjs'
import { startBrowser } from './browser.mjs'
import { apiBase, startService } from './service.mjs'
import { startStaticSite } from './static.mjs'

// Every seeded demo user shares this password.
export const demoPassword = 'lumivale123'

// A device that is not a browser page: the service's REST interface with a session of its own.
// `request` answers the whole envelope (for checking refusals), `data` insists on success; `token`
// is the session itself.
export async function signInDevice(username, agent = `e2e-${username}-device`) {
  const reply = await fetch(`${apiBase}user/login/pwd/all`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'User-Agent': agent },
    body: JSON.stringify({ username, password: demoPassword }),
  })
  const signIn = await reply.json()
  assert.equal(signIn.code, 20000, `sign-in of ${username}: ${signIn.message}`)
  const request = async (method, route, body) => {
    const response = await fetch(`${apiBase}${route}`, {
      method,
      headers: { 'Authorization': signIn.data, 'Content-Type': 'application/json', 'User-Agent': agent },
      body: body ? JSON.stringify(body) : undefined,
    })
    return response.json()
  }
  const data = async (method, route, body) => {
    const envelope = await request(method, route, body)
    assert.equal(envelope.code, 20000, `${method} ${route}: ${envelope.message}`)
    return envelope.data
  }
  return { token: signIn.data, request, data }
}

// A page of `browser` signed in through the login form; waits for the conversation list unless the
// user has none to show.
export async function openSignedIn(browser, origin, username, { waitForList = true, width = 1200, height = 760 } = {}) {
  const page = await browser.context.newPage()
  await page.setViewportSize({ width, height })
  await signInOnPage(page, origin, { username, password: demoPassword })
  if (waitForList)
    await page.getByRole('option').first().waitFor()
  return page
}

// The conversation row whose name is exactly `name`.
export const contactRow = (page, name) => page.getByRole('option').filter({ has: page.locator('.chat-contact-name', { hasText: new RegExp(`^${name}$`) }) })

// The seeded service on a data directory of its own, the built client on a local site, and one
// browser per signed-in user; `stop` ends all of it, also after a partial start.
export async function startSharedService(tag, browserOptions = {}) {
  const browsers = []
  let site
  let service
  let dataDir
  const stop = async () => {
    for (const browser of browsers)
      await browser.stop()
    await service?.stop()
    await site?.stop()
    if (dataDir)
      await fs.rm(dataDir, { recursive: true, force: true })
  }
  const launch = async () => {
    service = await startService({ corsOrigins: [site.origin], dataDir })
  }
  try {
    site = await startStaticSite()
    dataDir = await fs.mkdtemp(path.join(os.tmpdir(), `lumivale-${tag}-`))
    await launch()
  }
  catch (error) {
    await stop()
    throw error
  }
  return {
    origin: site.origin,
    dataDir,
    // `prepare` readies the new browser (permissions, init scripts) before the page opens.
    async signIn(username, { prepare, ...options } = {}) {
      const browser = await startBrowser(browserOptions)
      browsers.push(browser)
      await prepare?.(browser.context)
      return openSignedIn(browser, site.origin, username, options)
    },
    // The service alone, stopped and started again on the same data (a restart as users see it).
    async stopService() {
      await service.stop()
      service = undefined
    },
    startService: launch,
    stop,
  }
}

// Another member writing a text, through the service's development route.
export async function sendAs(fromUid, roomId, content) {
  const response = await fetch(`${apiBase}dev/chat/message`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json' },
    body: JSON.stringify({ roomId, fromUid: Number(fromUid), type: 1, content }),
  })
  assert.equal((await response.json()).code, 20000)
}
