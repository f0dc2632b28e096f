// Start-up benchmark: cold starts of a bare Qt WebEngine window and of the host, interleaved on one
// private display, to the sign-in form being interactive; then the signed-in main window. Prints
// medians and ratios measured side by side in this run.
import { execFileSync } from 'node:child_process'
import os from 'node:os'
import path from 'node:path'
import process from 'node:process'
import { setTimeout as sleep } from 'node:timers/promises'
import { parseArgs } from 'node:util'
import { startDisplay } from '../../e2e/support/display.mjs'
import { repoRoot, serverBinary } from '../../e2e/support/paths.mjs'
import { measureLoginStart } from './login.mjs'
import { startBenchService } from './service.mjs'
import { measureSignIn } from './signin.mjs'
import { print, printSignedIn, printSignInWindow } from './summary.mjs'

const demoAccount = { username: 'alice_demo', password: 'lumivale123' }

const { values: options } = parseArgs({
  options: {
    runs: { type: 'string', default: '7' },
    host: { type: 'string', default: path.join(repoRoot, 'build-bench/src/lumivale') },
    bare: { type: 'string', default: path.join(repoRoot, 'build-bench/bench/lumivale-bench-bare') },
    service: { type: 'string', default: serverBinary },
    // Qt Quick's renderer. Under Xvfb its OpenGL is Mesa's llvmpipe, whose shader compiles and
    // rasterising run on both programs' UI threads; a desktop with a GPU has no such cost, and the
    // software renderer comes closer to it. `--quick opengl` measures with llvmpipe.
    quick: { type: 'string', default: 'software' },
    // On a machine busy with other work: the runner and the programs get real-time priority, the
    // runner above the programs so its probes attach in time (root or CAP_SYS_NICE only).
    realtime: { type: 'boolean', default: false },
  },
})

function takeRealtimePriority() {
  try {
    execFileSync('chrt', ['-f', '-p', '20', String(process.pid)], { stdio: 'ignore' })
    return ['chrt', '-f', '10']
  }
  catch {
    console.error('real-time priority refused: measuring at normal priority')
    return []
  }
}

async function attempt(what, measure) {
  try {
    return await measure()
  }
  catch (error) {
    console.error(`  ${what}: run failed: ${error.message}`)
    return undefined
  }
}

async function measureRounds(runs, context) {
  const results = { bare: [], host: [], signedIn: [] }
  const last = list => list.at(-1)?.ready?.toFixed(0) ?? '–'
  for (let round = 1; round <= runs; round++) {
    // Alternating the order spreads a drift of the shared machine over both programs.
    for (const name of round % 2 ? ['bare', 'host'] : ['host', 'bare']) {
      const result = await attempt(name, () => measureLoginStart(options[name], context))
      if (result)
        results[name].push(result)
      await sleep(300)
    }
    const signedIn = await attempt('signed in', () => measureSignIn(options.host, context, demoAccount))
    if (signedIn)
      results.signedIn.push(signedIn)
    console.error(`round ${round}/${runs}: bare ${last(results.bare)} ms, host ${last(results.host)} ms, signed in ${last(results.signedIn)} ms`)
  }
  return results
}

async function main() {
  const runs = Math.min(Math.max(Number.parseInt(options.runs, 10) || 7, 1), 25)
  const prefix = options.realtime ? takeRealtimePriority() : []
  const display = await startDisplay()
  const service = await startBenchService(options.service)
  const quickBackend = options.quick === 'opengl' ? undefined : options.quick
  const priority = prefix.length ? ', real-time priority' : ''
  print(`${runs} cold starts of each program, interleaved, on Xvfb ${display.display} (Qt Quick: ${options.quick}${priority}); service on port ${service.port}`)
  print(`  bare  ${options.bare}\n  host  ${options.host}`)
  // The machine is shared: a load above its cores makes every figure of the run less certain.
  const load = () => `load average ${os.loadavg()[0].toFixed(1)} on ${os.availableParallelism()} cores`
  print(`  ${load()} at the start`)
  let results
  try {
    results = await measureRounds(runs, { display: display.display, quickBackend, prefix, chromiumFlags: `--disable-gpu ${service.chromiumFlag}` })
  }
  finally {
    await service.stop()
    await display.stop()
  }
  print(`  ${load()} at the end`)
  printSignInWindow(results)
  printSignedIn(results)
  if (results.bare.length === 0 || results.host.length === 0)
    process.exitCode = 1
}

main()
