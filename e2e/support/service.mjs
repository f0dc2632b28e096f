import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { serverBinary } from './paths.mjs'
import { startProcess, waitFor } from './process.mjs'

// The client is built against the service at 127.0.0.1:9527, so the suites use that address.
export const servicePort = 9527
export const apiBase = `http://127.0.0.1:${servicePort}/api/`

// A fresh reference service with demo data and development routes, on its own data directory.
export async function startService({ corsOrigins = [], dataDir } = {}) {
  const dir = dataDir ?? await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-service-'))
  const args = ['--listen', `127.0.0.1:${servicePort}`, '--data-dir', dir, '--seed', 'demo', '--dev']
  for (const origin of corsOrigins)
    args.push('--cors-origin', origin)
  const proc = startProcess(serverBinary, args)
  await waitFor(async () => {
    if (proc.child.exitCode !== null)
      throw new Error(`service exited: ${proc.output.stderr}`)
    const response = await fetch(`${apiBase}res/system/constant`)
    return response.ok
  }, { what: 'the reference service', timeoutMs: 20000 })
  return {
    dataDir: dir,
    output: proc.output,
    async stop() {
      await proc.stop()
      if (!dataDir)
        await fs.rm(dir, { recursive: true, force: true })
    },
  }
}
