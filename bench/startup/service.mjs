import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { freePort, startProcess, waitFor } from '../../e2e/support/process.mjs'
import { servicePort } from '../../e2e/support/service.mjs'

/**
 * The reference service with demo data on a free port, so a test run on the usual one does not
 * collide; the programs' web engine is told to reach it where the client build expects the service.
 * `corsOrigins` lets a client served from a plain web site call it.
 */
export async function startBenchService(binary, { corsOrigins = [] } = {}) {
  const dataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-bench-service-'))
  const port = await freePort()
  const args = ['--listen', `127.0.0.1:${port}`, '--data-dir', dataDir, '--seed', 'demo', '--dev']
  for (const origin of corsOrigins)
    args.push('--cors-origin', origin)
  const proc = startProcess(binary, args)
  await waitFor(async () => {
    if (proc.child.exitCode !== null)
      throw new Error(`service exited: ${proc.output.stderr}`)
    return (await fetch(`http://127.0.0.1:${port}/api/res/system/constant`)).ok
  }, { what: 'the reference service', timeoutMs: 20000 })
  return {
    port,
    chromiumFlag: `--host-resolver-rules="MAP 127.0.0.1:${servicePort} 127.0.0.1:${port}"`,
    async stop() {
      await proc.stop()
      await fs.rm(dataDir, { recursive: true, force: true })
    },
  }
}
