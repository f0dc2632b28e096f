import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { startHost } from '../support/host.mjs'
import { waitFor } from '../support/process.mjs'
import { startService } from '../support/service.mjs'
import { signInWithPassword } from '../support/session.mjs'
import { screenshot } from '../support/x11.mjs'

// Xvfb runs no compositing manager: translucent windows would show black there.
const black = '#000000'
const pageColour = '#1b1b1f'

const invoke = (page, command, args) => page.evaluate((c, a) => window.__LUMIVALE_HOST__.invoke(c, a), command, args)

// The colours on screen at a grid of points inside the page's window, a few pixels in from its edges.
async function coloursInside(host, page) {
  const steps = 7
  const [{ x, y }, { width, height }] = [await invoke(page, 'window|inner_position'), await invoke(page, 'window|inner_size')]
  // Past the window's first paint.
  await sleep(500)
  const shot = await screenshot(host.display)
  const colours = []
  for (let i = 0; i < steps; i++) {
    for (let j = 0; j < steps; j++)
      colours.push(shot.colourAt(x + 3 + Math.round(i * (width - 7) / (steps - 1)), y + 3 + Math.round(j * (height - 7) / (steps - 1))))
  }
  return colours
}

// What the window shows where its page paints nothing: the page steps aside while `look` runs.
async function withPageTransparent(page, look) {
  await page.evaluate(() => {
    const style = document.createElement('style')
    style.id = 'test-transparent'
    style.textContent = 'html, body { background: transparent !important } body > * { visibility: hidden !important }'
    document.head.append(style)
  })
  try {
    return await look()
  }
  finally {
    await page.evaluate(() => document.getElementById('test-transparent').remove())
  }
}

describe('desktop: the client\'s windows paint on a display without a compositing manager', () => {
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

  it('the login window is opaque, tells its page so, and shows nothing black', async () => {
    const login = await host.page(url => url.startsWith('app://localhost/login'))
    await login.waitForSelector('input[placeholder="请输入邮箱"]', { visible: true })
    assert.equal(await login.evaluate(() => document.documentElement.dataset.windowOpaque), 'true')
    const colours = await coloursInside(host, login)
    assert.ok(!colours.includes(black), `black inside the login window: ${colours}`)
  })

  it('after signing in, the main window shows nothing black', async () => {
    await signInWithPassword(await host.page(url => url.startsWith('app://localhost/login')))
    const main = await host.page(url => url === 'app://localhost/')
    await main.waitForSelector('.user-info-status', { visible: true })
    await waitFor(() => invoke(main, 'window|is_visible'), { what: 'main to show' })
    assert.equal(await main.evaluate(() => document.documentElement.dataset.windowOpaque), 'true')
    const colours = await coloursInside(host, main)
    assert.ok(!colours.includes(black), `black inside the main window: ${colours}`)
  })
})

// A bare page that sets no colour of its own, so what shows is the host's.
describe('desktop: opaque windows take the page\'s background colour', () => {
  let host
  let home

  before(async () => {
    home = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-home-'))
    host = await startHost({ home, client: 'blank' })
  })

  after(async () => {
    await host?.stop()
    await fs.rm(home, { recursive: true, force: true })
  })

  const loginPage = async () => {
    const login = await host.page(url => url.startsWith(`${host.origin}/login`))
    await login.waitForFunction(() => document.readyState === 'complete')
    return login
  }

  it('where the page paints nothing, the window shows the colour the page set', async () => {
    const login = await loginPage()
    assert.deepEqual([...new Set(await withPageTransparent(login, () => coloursInside(host, login)))], ['#ffffff'])
    assert.equal(await invoke(login, 'window|set_background_color', { value: pageColour }), null)
    const colours = await withPageTransparent(login, () => coloursInside(host, login))
    assert.deepEqual([...new Set(colours)], [pageColour])
  })

  it('refuses a colour it cannot read, naming the command', async () => {
    const login = await loginPage()
    const refusals = [
      ['red', 'expected a colour written #rgb or #rrggbb'],
      ['#12345', 'expected a colour written #rgb or #rrggbb'],
      ['rgb(0, 0, 0)', 'expected a colour written #rgb or #rrggbb'],
      ['#1b1b1f; x', 'expected a colour written #rgb or #rrggbb'],
      [16777215, 'expected a string'],
    ]
    for (const [value, expected] of refusals) {
      const error = await login.evaluate(v => window.__LUMIVALE_HOST__.invoke('window|set_background_color', { value: v }).then(() => 'resolved', e => e), value)
      assert.equal(error, `invalid args \`value\` for command \`window|set_background_color\`: ${expected}`, String(value))
    }
  })

  it('the next start builds its windows in the colour the page set last', async () => {
    await host.stop()
    host = await startHost({ home, client: 'blank' })
    const login = await loginPage()
    const colours = await withPageTransparent(login, () => coloursInside(host, login))
    assert.deepEqual([...new Set(colours)], [pageColour])
  })
})

describe('desktop: windows stay translucent where a compositing manager runs', () => {
  let host

  before(async () => {
    host = await startHost({ compositor: true, client: 'blank' })
  })

  after(async () => {
    await host?.stop()
  })

  it('the page is not told to fill its window, and the host paints no colour behind it', async () => {
    const login = await host.page(url => url.startsWith(`${host.origin}/login`))
    await login.waitForFunction(() => document.readyState === 'complete')
    assert.equal(await login.evaluate(() => document.documentElement.dataset.windowOpaque), undefined)
    assert.equal(await invoke(login, 'window|set_background_color', { value: pageColour }), null)
    // Where the page paints nothing, the desktop behind the window shows.
    const colours = await withPageTransparent(login, () => coloursInside(host, login))
    const desktop = (await screenshot(host.display)).colourAt(5, 5)
    assert.deepEqual([...new Set(colours)], [desktop])
    assert.notEqual(desktop, pageColour)
  })
})
