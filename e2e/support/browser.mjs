import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { chromium } from 'playwright-core'

// Debian's Chromium, headless, with a fresh profile.
export async function startBrowser() {
  const userDataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-chromium-'))
  const context = await chromium.launchPersistentContext(userDataDir, {
    executablePath: process.env.LUMIVALE_CHROMIUM ?? '/usr/bin/chromium',
    headless: true,
    args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'],
  })
  return {
    context,
    async stop() {
      await context.close()
      await fs.rm(userDataDir, { recursive: true, force: true })
    },
  }
}
