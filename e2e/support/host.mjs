import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { fileURLToPath } from 'node:url'
import puppeteer from 'puppeteer-core'
import { startDisplay } from './display.mjs'
import { hostBinary } from './paths.mjs'
import { freePort, startProcess, waitFor } from './process.mjs'
import { startStaticSite } from './static.mjs'
import { startCompositor, startTrayHost } from './x11.mjs'

// The real desktop host on a private display, with its own home and data directories,
// driven over the DevTools protocol.
const blankClient = path.join(path.dirname(fileURLToPath(import.meta.url)), 'blank-client')

// `client: 'blank'` serves a bare page instead of the embedded client (as the development server would),
// for suites about the host's own behaviour that the client's route guards must not steer;
// `client: { root, delays }` serves the test's own pages (see startStaticSite).
// `home` keeps the user's directories across starts; the caller removes it. `compositor` runs a
// compositing manager on the display, which Xvfb lacks.
export async function startHost({ args = [], tray = false, compositor = false, binary = hostBinary, env: extraEnv = {}, client = 'embedded', home: keptHome } = {}) {
  const site = client === 'embedded'
    ? null
    : client === 'blank' ? await startStaticSite(blankClient) : await startStaticSite(client.root, client)
  const display = await startDisplay()
  const trayHost = tray ? await startTrayHost(display.display) : null
  const compositing = compositor ? await startCompositor(display.display) : null
  const home = keptHome ?? await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-home-'))
  const runtimeDir = path.join(home, 'runtime')
  await fs.mkdir(runtimeDir, { mode: 0o700, recursive: true })
  const debugPort = await freePort()
  const env = {
    ...process.env,
    DISPLAY: display.display,
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_RUNTIME_DIR: runtimeDir,
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    QTWEBENGINE_CHROMIUM_FLAGS: '--disable-gpu',
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${debugPort}`,
    ...extraEnv,
  }
  delete env.LUMIVALE_DEV_URL
  if (site)
    env.LUMIVALE_DEV_URL = site.origin
  const proc = startProcess(binary, args, { env })
  const browserURL = `http://127.0.0.1:${debugPort}`
  await waitFor(async () => {
    if (proc.child.exitCode !== null)
      throw new Error(`host exited with ${proc.child.exitCode}: ${proc.output.stderr}`)
    return (await fetch(`${browserURL}/json/version`)).ok
  }, { what: 'the host\'s DevTools endpoint', timeoutMs: 30000 })
  const browser = await puppeteer.connect({ browserURL, defaultViewport: null, protocolTimeout: 30000 })

  return {
    env,
    /** Origin of the pages in the windows. */
    origin: site?.origin ?? 'app://localhost',
    display: display.display,
    browser,
    output: proc.output,
    exited: proc.exited,
    /** Page targets currently open, by URL. */
    async pageUrls() {
      const targets = await (await fetch(`${browserURL}/json/list`)).json()
      return targets.filter(t => t.type === 'page').map(t => t.url)
    },
    /** The page whose URL satisfies the predicate, once it exists. */
    async page(matches, timeoutMs = 20000) {
      const target = await browser.waitForTarget(t => t.type() === 'page' && matches(t.url()), { timeout: timeoutMs })
      return target.page()
    },
    /** Runs another start of the program with the same user environment. */
    async startAgain(extraArgs = []) {
      const second = startProcess(binary, extraArgs, { env: { ...env, QTWEBENGINE_REMOTE_DEBUGGING: '' } })
      const result = await Promise.race([second.exited, new Promise(r => setTimeout(() => r(null), 15000))])
      if (!result)
        await second.stop('SIGKILL')
      return { result, output: second.output }
    },
    async stop() {
      await browser.disconnect().catch(() => {})
      await proc.stop()
      await trayHost?.stop()
      await compositing?.stop()
      await display.stop()
      await site?.stop()
      if (!keptHome)
        await fs.rm(home, { recursive: true, force: true })
    },
  }
}
