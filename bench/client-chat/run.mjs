// The chat page's list, timeline and push path in headless Chromium against a recorded fixture,
// each beside the same counts rendered as plain divs on the same page build, in the same run.
// Usage: node bench/client-chat/run.mjs [--runs 5] [--service build/server/lumivale-server]
//        [--contacts 1000] [--messages 10000] [--frames 5000] [--rooms 200] [--burst-ms 1000]
//        [--scenarios list,timeline,burst] [--client-root .] [--profile /tmp/chat]
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import process from 'node:process'
import { fileURLToPath } from 'node:url'
import { parseArgs } from 'node:util'
import { chromium } from 'playwright-core'
import { build, loadConfigFromFile } from 'vite'
import { BIG_ROOM, generateFixture, recordTemplates, startFixtureServer } from './fixture.mjs'

const here = path.dirname(fileURLToPath(import.meta.url))
const repoRoot = path.resolve(here, '../..')

const { values } = parseArgs({
  options: {
    'runs': { type: 'string', default: '5' },
    'service': { type: 'string', default: 'build/server/lumivale-server' },
    'contacts': { type: 'string', default: '1000' },
    'messages': { type: 'string', default: '10000' },
    'frames': { type: 'string', default: '5000' },
    'rooms': { type: 'string', default: '200' },
    'burst-ms': { type: 'string', default: '1000' },
    'scenarios': { type: 'string', default: 'list,timeline,burst' },
    // Another working copy whose client (and Vite configuration) the page is built from.
    'client-root': { type: 'string', default: repoRoot },
    // Writes a CPU profile of each burst to <prefix>-<impl>-<n>.cpuprofile, from an unminified build.
    'profile': { type: 'string' },
  },
})
const runs = Number(values.runs)
const counts = { contactCount: Number(values.contacts), messageCount: Number(values.messages) }
const frameCount = Number(values.frames)
const burstMs = Number(values['burst-ms'])
const SCROLL_FRAMES = 240
const SCROLL_STEP_PX = 120
const SETTLE_MS = 500
const CLICK_SPACING_MS = 100
const VIEWPORT = { width: 1280, height: 800 }
// The third row of the list, where both pages put it.
const CLICK_AT = { x: 144, y: 170 }

const profiled = { client: 0, floor: 0 }

function print(line = '') {
  process.stdout.write(`${line}\n`)
}

const load = () => os.loadavg().map(l => l.toFixed(2)).join(' ')
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms))
const median = list => percentile(list, 0.5)

function percentile(list, p) {
  const sorted = [...list].sort((a, b) => a - b)
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : Number.NaN
}

/** The bench page built by the client's own Vite configuration, without the boot placeholder. */
async function buildPage(outDir, origin) {
  const clientRoot = path.resolve(values['client-root'])
  const loaded = await loadConfigFromFile({ command: 'build', mode: 'production' }, path.join(clientRoot, 'vite.config.ts'), clientRoot, 'silent')
  const { test: _test, server: _server, ...config } = loaded.config
  const plugins = config.plugins.flat(Number.POSITIVE_INFINITY).filter(p => p && p.name !== 'lumivale-boot-document')
  process.env.VITE_API_BASE_URL = `${origin}/api/`
  process.env.VITE_WS_URL = `${origin.replace('http', 'ws')}/ws/`
  await build({
    ...config,
    configFile: false,
    logLevel: 'error',
    root: path.join(here, 'page'),
    publicDir: false,
    envDir: outDir,
    cacheDir: path.join(clientRoot, 'node_modules/.vite-bench'),
    plugins,
    build: { ...config.build, minify: !values.profile, outDir, emptyOutDir: true, reportCompressedSize: false, chunkSizeWarningLimit: 100_000 },
  })
}

/** After a full collection: the JS heap, and the JS heap and DOM together as the page measures them. */
async function memory(cdp, page) {
  await cdp.send('HeapProfiler.collectGarbage')
  const js = (await cdp.send('Runtime.getHeapUsage')).usedSize
  const all = await page.evaluate(() => window.benchMemory())
  return { js, all }
}

function added(before, after) {
  return { heap: after.js - before.js, memory: after.all - before.all }
}

async function metrics(cdp) {
  return Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map(m => [m.name, m.value]))
}

/** One scenario on one implementation, in a browser context of its own (its own renderer and heap). */
async function measure(browser, server, fixture, scenario, impl) {
  const context = await browser.newContext({ viewport: VIEWPORT })
  const errors = []
  try {
    const page = await context.newPage()
    page.on('pageerror', error => errors.push(error.message))
    const cdp = await context.newCDPSession(page)
    await cdp.send('Performance.enable')
    await page.goto(`${server.origin}/index.html?impl=${impl}`)
    await page.evaluate(() => window.benchReady)
    await page.evaluate(() => window.bench.signIn())
    const result = {}

    if (scenario === 'list') {
      const before = await memory(cdp, page)
      result.loaded = await page.evaluate(() => window.bench.loadContacts())
      result.firstRender = await page.evaluate(() => window.bench.mountList())
      await sleep(SETTLE_MS)
      Object.assign(result, added(before, await memory(cdp, page)))
      result.nodes = (await metrics(cdp)).Nodes
      result.scrollP95 = percentile(await page.evaluate(([f, s]) => window.benchScroll('list', f, s), [SCROLL_FRAMES, SCROLL_STEP_PX]), 0.95)
    }
    else if (scenario === 'timeline') {
      await page.evaluate(() => window.bench.loadContacts())
      const before = await memory(cdp, page)
      result.loaded = await page.evaluate(room => window.bench.loadMessages(room), BIG_ROOM)
      result.firstRender = await page.evaluate(([room, newest]) => window.bench.openRoom(room, newest), [BIG_ROOM, counts.messageCount])
      await sleep(SETTLE_MS)
      Object.assign(result, added(before, await memory(cdp, page)))
      result.nodes = (await metrics(cdp)).Nodes
      result.scrollP95 = percentile(await page.evaluate(([f, s]) => window.benchScroll('timeline', f, s), [SCROLL_FRAMES, -SCROLL_STEP_PX]), 0.95)
    }
    else {
      await page.evaluate(() => window.bench.loadContacts())
      await page.evaluate(() => window.bench.mountList())
      await page.evaluate(([room, newest]) => window.bench.openRoom(room, newest), [BIG_ROOM, counts.messageCount])
      await page.evaluate(() => window.bench.connect())
      await sleep(SETTLE_MS)
      const frames = fixture.pushFrames(frameCount, Number(values.rooms))
      await page.evaluate(() => window.benchWatch())
      const start = await metrics(cdp)
      const clicking = (async () => {
        for (let at = CLICK_SPACING_MS; at < burstMs; at += CLICK_SPACING_MS) {
          await sleep(CLICK_SPACING_MS)
          await page.mouse.click(CLICK_AT.x, CLICK_AT.y)
        }
      })()
      if (values.profile) {
        await cdp.send('Profiler.enable')
        await cdp.send('Profiler.setSamplingInterval', { interval: 1000 })
        await cdp.send('Profiler.start')
      }
      const [sentMs] = await Promise.all([server.burst(frames, burstMs), clicking])
      for (let waited = 0; (await page.evaluate(() => window.bench.handled().count)) < frameCount; waited += 50) {
        if (waited > 120_000)
          throw new Error(`${impl}: only ${await page.evaluate(() => window.bench.handled().count)} of ${frameCount} frames handled`)
        await sleep(50)
      }
      await sleep(SETTLE_MS)
      if (values.profile)
        await fs.writeFile(`${values.profile}-${impl}-${profiled[impl]++}.cpuprofile`, JSON.stringify((await cdp.send('Profiler.stop')).profile))
      const end = await metrics(cdp)
      const watched = await page.evaluate(() => window.benchUnwatch())
      const handled = await page.evaluate(() => window.bench.handled())
      result.sentMs = sentMs
      result.busy = (end.TaskDuration - start.TaskDuration) * 1000
      result.script = (end.ScriptDuration - start.ScriptDuration) * 1000
      result.styleLayout = (end.RecalcStyleDuration - start.RecalcStyleDuration + end.LayoutDuration - start.LayoutDuration) * 1000
      result.catchUp = handled.last - handled.first
      result.frameP95 = percentile(watched.frames, 0.95)
      result.frameMax = Math.max(...watched.frames)
      result.clickMedian = median(watched.clicks)
      result.clickMax = Math.max(...watched.clicks)
      result.clicks = watched.clicks.length
    }
    if (errors.length)
      result.errors = errors
    return result
  }
  finally {
    await context.close()
  }
}

const tables = {
  list: {
    title: n => `conversation list, ${n} conversations`,
    rows: [['first render', 'firstRender', 'ms'], ['scroll frame p95', 'scrollP95', 'ms'], ['memory added, JS and DOM', 'memory', 'MB'], ['  of which JS heap', 'heap', 'MB'], ['DOM nodes', 'nodes', '']],
  },
  timeline: {
    title: n => `timeline, one room with ${n} cached messages`,
    rows: [['first render', 'firstRender', 'ms'], ['scroll frame p95', 'scrollP95', 'ms'], ['memory added, JS and DOM', 'memory', 'MB'], ['  of which JS heap', 'heap', 'MB'], ['DOM nodes', 'nodes', '']],
  },
  burst: {
    title: () => `burst, ${frameCount} MESSAGE frames over ${burstMs} ms across ${values.rooms} rooms (list shown, a room open)`,
    rows: [['main-thread busy', 'busy', 'ms'], ['  of which script', 'script', 'ms'], ['  of which style and layout', 'styleLayout', 'ms'], ['last frame handled after first', 'catchUp', 'ms'], ['frame interval p95', 'frameP95', 'ms'], ['frame interval max', 'frameMax', 'ms'], ['click → next frame, median', 'clickMedian', 'ms'], ['click → next frame, max', 'clickMax', 'ms']],
  },
}

function report(results) {
  for (const [scenario, byImpl] of Object.entries(results)) {
    const table = tables[scenario]
    print()
    print(table.title(scenario === 'timeline' ? counts.messageCount : counts.contactCount))
    print(`  ${''.padEnd(32)}${'client'.padStart(10)}${'floor'.padStart(10)}${'ratio'.padStart(9)}`)
    for (const [label, key, unit] of table.rows) {
      const scale = unit === 'MB' ? 1 / (1024 * 1024) : 1
      const client = median(byImpl.client.map(r => r[key])) * scale
      const floor = median(byImpl.floor.map(r => r[key])) * scale
      const digits = unit === '' ? 0 : 1
      const name = unit ? `${label} (${unit})` : label
      print(`  ${name.padEnd(32)}${client.toFixed(digits).padStart(10)}${floor.toFixed(digits).padStart(10)}${`${(client / floor).toFixed(2)}×`.padStart(9)}`)
    }
  }
}

async function main() {
  print(`machine: ${os.cpus().length} cores, load before ${load()}`)
  const templates = await recordTemplates(values.service)
  const fixture = generateFixture(templates, counts)
  const outDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-bench-chat-'))
  const server = await startFixtureServer(outDir, fixture)
  let browser
  try {
    await buildPage(outDir, server.origin)
    browser = await chromium.launch({
      executablePath: process.env.LUMIVALE_CHROMIUM ?? '/usr/bin/chromium',
      headless: true,
      args: ['--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--enable-blink-features=ForceEagerMeasureMemory'],
    })
    const scenarios = values.scenarios.split(',').filter(s => s in tables)
    const results = Object.fromEntries(scenarios.map(s => [s, { client: [], floor: [] }]))
    for (let run = 0; run < runs; run++) {
      for (const scenario of scenarios) {
        // Alternate which goes first, so a drift in the machine's load falls on both.
        for (const impl of run % 2 ? ['floor', 'client'] : ['client', 'floor']) {
          const result = await measure(browser, server, fixture, scenario, impl)
          if (result.errors)
            console.warn(`  ${scenario}/${impl}: page errors: ${result.errors.join('; ')}`)
          results[scenario][impl].push(result)
        }
      }
      process.stderr.write(`  run ${run + 1}/${runs} done, load ${load()}\n`)
    }
    report(results)
    const unknown = server.unknownRoutes()
    if (unknown.length)
      print(`\nrequests answered with an empty success: ${unknown.join(', ')}`)
    print(`load after ${load()}`)
  }
  finally {
    await browser?.close()
    await server.stop()
    await fs.rm(outDir, { recursive: true, force: true })
  }
}

main().catch((error) => {
  console.error(error)
  process.exitCode = 1
})
