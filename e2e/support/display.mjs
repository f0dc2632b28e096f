import fs from 'node:fs'
import { startProcess, waitFor } from './process.mjs'

// A private X display for the desktop host.
export async function startDisplay() {
  for (let attempt = 0; attempt < 20; attempt++) {
    const number = 90 + Math.floor(Math.random() * 400)
    if (fs.existsSync(`/tmp/.X11-unix/X${number}`) || fs.existsSync(`/tmp/.X${number}-lock`))
      continue
    const xvfb = startProcess('Xvfb', [`:${number}`, '-screen', '0', '1600x1000x24', '-nolisten', 'tcp'])
    try {
      await waitFor(() => {
        if (xvfb.child.exitCode !== null)
          throw new Error(xvfb.output.stderr)
        return fs.existsSync(`/tmp/.X11-unix/X${number}`)
      }, { what: `Xvfb :${number}`, timeoutMs: 10000 })
      return { display: `:${number}`, stop: () => xvfb.stop() }
    }
    catch {
      await xvfb.stop('SIGKILL')
    }
  }
  throw new Error('no free X display')
}
