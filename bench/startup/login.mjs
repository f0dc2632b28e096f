import { launch } from './launch.mjs'
import { formSelector, watchPage } from './probe.mjs'
import { measureTree } from './processes.mjs'

export const loginUrl = url => url.startsWith('app://localhost/login')

/** Milestones (wall-clock times) as milliseconds since `startedAt`. */
export function sinceStart(timings, startedAt) {
  return Object.fromEntries(Object.entries(timings).map(([name, value]) =>
    [name, typeof value === 'number' && value > 1e12 ? value - startedAt : value]))
}

/** One cold start (the first window is the sign-in one): process start to the sign-in form interactive, and the memory of every process then. */
export async function measureLoginStart(binary, context) {
  const program = await launch(binary, context)
  try {
    const { page, timings } = await watchPage(program.debugPort, { isTarget: () => true, isDocument: loginUrl, selector: formSelector, isAlive: program.isAlive })
    page.close()
    return { ...sinceStart(timings, program.startedAt), ...await measureTree(program.pid) }
  }
  finally {
    await program.stop()
  }
}
