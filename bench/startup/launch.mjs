import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import process from 'node:process'
import { freePort, startProcess } from '../../e2e/support/process.mjs'

/** Wall-clock milliseconds with sub-millisecond precision, on the clock the pages report. */
const wallClock = () => performance.timeOrigin + performance.now()

/**
 * Starts a Qt WebEngine program on `display` as a first start: a fresh home with empty XDG
 * directories, so no profile, cache or stored session carries over between runs.
 */
export async function launch(binary, { display, chromiumFlags, quickBackend, prefix = [] }) {
  const home = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-bench-'))
  const runtimeDir = path.join(home, 'runtime')
  await fs.mkdir(runtimeDir, { mode: 0o700 })
  const debugPort = await freePort()
  const env = {
    ...process.env,
    DISPLAY: display,
    HOME: home,
    XDG_DATA_HOME: path.join(home, 'data'),
    XDG_CONFIG_HOME: path.join(home, 'config'),
    XDG_CACHE_HOME: path.join(home, 'cache'),
    XDG_RUNTIME_DIR: runtimeDir,
    QTWEBENGINE_DISABLE_SANDBOX: '1',
    QTWEBENGINE_CHROMIUM_FLAGS: chromiumFlags,
    QTWEBENGINE_REMOTE_DEBUGGING: `127.0.0.1:${debugPort}`,
    QT_QUICK_BACKEND: quickBackend,
  }
  delete env.LUMIVALE_DEV_URL
  if (!quickBackend)
    delete env.QT_QUICK_BACKEND
  const startedAt = wallClock()
  // A prefix command (a scheduling wrapper) execs the program, so the pid stays the program's.
  const [command, ...args] = [...prefix, binary]
  const proc = startProcess(command, args, { env })
  return {
    startedAt,
    debugPort,
    pid: proc.child.pid,
    isAlive: () => proc.child.exitCode === null && proc.child.signalCode === null,
    async stop() {
      await proc.stop()
      await fs.rm(home, { recursive: true, force: true })
    },
  }
}
