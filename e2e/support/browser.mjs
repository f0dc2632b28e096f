import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { chromium } from 'playwright-core'

// Chromium's own stand-ins for a camera and a microphone (a beep), granted without asking.
const fakeMediaArgs = ['--use-fake-device-for-media-stream', '--use-fake-ui-for-media-stream']

// Debian's Chromium, headless, with a fresh profile. `fakeMedia` gives it the fake capture devices;
// `args` are further command-line switches (a host mapping, say).
export async function startBrowser({ fakeMedia = false, args = [] } = {}) {
  const userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-chromium-'))
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: process.env.LUMIVALE_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: [
      '--no-sandbox',
      '--disable-gpu',
      '--disable-quic',
      '--no-first-run',
      '--disable-background-networking',
      '--disable-component-update',
      '--disable-sync',
      ...(fakeMedia ? fakeMediaArgs : []),
      ...args,
    ],
  })
  return {
    context,
    async stop() {
      await context.close()
      await fs.rm(userDataDir, { recursive: true, force: true })
    },
  }
}
