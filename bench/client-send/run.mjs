// A burst of text messages typed into the web client's composer and sent with Enter: time until the
// outgoing queue has them all acknowledged, the order a receiving member's push connection sees, and
// the page's main-thread busy time; beside the same messages sent by the same person straight to
// the REST API over one raw keep-alive connection, one at a time as the queue sends them (the floor).
// Usage: node bench/client-send/run.mjs [--service build/server/lumivale-server] [--messages 500]
//        [--runs 3] [--client-dist client/dist] [--profile burst.cpuprofile]
import fs from 'node:fs/promises'
import os from 'node:os'
import process from 'node:process'
import { parseArgs } from 'node:util'
import WebSocket from 'ws'
import { signInOnPage } from '../../e2e/support/browser-sign-in.mjs'
import { startBrowser } from '../../e2e/support/browser.mjs'
import { clientDist } from '../../e2e/support/paths.mjs'
import { servicePort } from '../../e2e/support/service.mjs'
import { startStaticSite } from '../../e2e/support/static.mjs'
import { startBenchService } from '../startup/service.mjs'
import { keepAlive, request } from '../support/keep-alive.mjs'

const { values } = parseArgs({
  options: {
    'service': { type: 'string', default: 'build/server/lumivale-server' },
    'messages': { type: 'string', default: '500' },
    'runs': { type: 'string', default: '3' },
    'client-dist': { type: 'string', default: clientDist },
    // Writes a CPU profile of the page during the last composer burst.
    'profile': { type: 'string' },
  },
})
const count = Number(values.messages)
const runs = Number(values.runs)
const PUSH_SETTLE_MS = 10000
const HEARTBEAT_MS = 10000

const print = line => process.stdout.write(`${line}\n`)
const load = () => os.loadavg().map(l => l.toFixed(2)).join(' ')
const median = list => [...list].sort((a, b) => a - b)[Math.floor(list.length / 2)]

async function call(port, method, path, headers, body) {
  const connection = keepAlive(port)
  try {
    return JSON.parse((await connection.send(request(method, path, headers, body ? JSON.stringify(body) : ''))).body)
  }
  finally {
    connection.close()
  }
}

/** Bob's push connection: the text messages of the private room, in arrival order, with their times. */
async function listen(port, token, roomId) {
  const arrivals = []
  const socket = new WebSocket(`ws://127.0.0.1:${port}/ws/?Authorization=${encodeURIComponent(token)}`)
  socket.on('message', (text) => {
    const frame = JSON.parse(text)
    const message = frame.data?.type === 1 ? frame.data.data?.message : undefined
    if (message?.roomId === roomId && message.type === 1)
      arrivals.push({ content: message.content, at: performance.now() })
  })
  await new Promise((resolve, reject) => {
    socket.on('open', resolve)
    socket.on('error', reject)
  })
  let closing = false
  socket.on('close', () => {
    if (!closing)
      console.warn('  the receiver\'s push connection closed')
  })
  // The service drops connections that stay silent; the client's heartbeat frame keeps this one.
  const heartbeat = setInterval(() => socket.send(JSON.stringify({ type: 2, data: null })), HEARTBEAT_MS)
  return {
    arrivals,
    close: () => {
      closing = true
      clearInterval(heartbeat)
      socket.close()
    },
  }
}

/** How the arrivals of `prefix` compare with the sent order: count, duplicates, out-of-order steps. */
async function receivedOrder(arrivals, prefix, startedAt) {
  const deadline = performance.now() + PUSH_SETTLE_MS
  const mine = () => arrivals.filter(arrival => arrival.content.startsWith(prefix))
  while (mine().length < count && performance.now() < deadline)
    await new Promise(resolve => setTimeout(resolve, 50))
  const seen = mine()
  const indexes = seen.map(arrival => Number(arrival.content.slice(prefix.length)))
  let outOfOrder = 0
  for (let i = 1; i < indexes.length; i++) {
    if (indexes[i] <= indexes[i - 1])
      outOfOrder++
  }
  return {
    received: new Set(indexes).size,
    duplicates: indexes.length - new Set(indexes).size,
    outOfOrder,
    lastAt: seen.length ? seen.at(-1).at - startedAt : Number.NaN,
  }
}

/** The floor: the same texts POSTed one after another on one keep-alive connection. */
async function restBurst(port, token, roomId, prefix) {
  const connection = keepAlive(port)
  const started = performance.now()
  for (let i = 0; i < count; i++) {
    const body = JSON.stringify({ roomId, msgType: 1, content: `${prefix}${i}`, clientId: `${prefix}${i}`, body: { mentionList: [] } })
    const answer = await connection.send(request('POST', '/api/chat/message', { Authorization: token }, body))
    if (!answer.body.includes('"code":20000'))
      throw new Error(`REST send refused: ${answer.body}`)
  }
  const elapsed = performance.now() - started
  connection.close()
  return { started, elapsed }
}

/**
 * The client: in the page, each text is typed (an editing command, as a keyboard or IME commit
 * leaves it) and sent with Enter, one task per message; then waits until the queue is empty.
 */
async function composerBurst(page, cdp, prefix) {
  const metric = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map(m => [m.name, m.value]))
  const before = await metric()
  const started = performance.now()
  const timing = await page.evaluate(async ({ prefix, count }) => {
    const input = document.querySelector('#message-input')
    const chat = document.querySelector('#app').__vue_app__.config.globalProperties.$pinia._s.get('chat')
    const queued = () => Object.keys(chat.messageQueue).length
    const start = performance.now()
    input.focus()
    for (let i = 0; i < count; i++) {
      document.execCommand('insertText', false, `${prefix}${i}`)
      input.dispatchEvent(new KeyboardEvent('keydown', { key: 'Enter', code: 'Enter', bubbles: true, cancelable: true }))
      if (input.textContent)
        throw new Error(`message ${i} was not sent: "${input.textContent}"`)
      await new Promise(resolve => setTimeout(resolve, 0))
    }
    const typed = performance.now() - start
    while (queued() > 0)
      await new Promise(resolve => setTimeout(resolve, 5))
    return { typed, acknowledged: performance.now() - start }
  }, { prefix, count })
  const after = await metric()
  return {
    started,
    ...timing,
    busy: (after.TaskDuration - before.TaskDuration) * 1000,
    script: (after.ScriptDuration - before.ScriptDuration) * 1000,
    layout: (after.LayoutDuration + after.RecalcStyleDuration - before.LayoutDuration - before.RecalcStyleDuration) * 1000,
  }
}

async function main() {
  const site = await startStaticSite(values['client-dist'])
  const service = await startBenchService(values.service, { corsOrigins: [site.origin] })
  // The client build talks to the usual service address; the browser is sent to this one instead.
  const browser = await startBrowser({ args: [`--host-resolver-rules=MAP 127.0.0.1:${servicePort} 127.0.0.1:${service.port}`] })
  let listener
  try {
    const port = service.port
    const [aliceToken, bobToken] = await Promise.all(['alice_demo', 'bob_demo'].map((username, i) =>
      call(port, 'POST', '/api/user/login/pwd/all', { 'User-Agent': `bench-send-${i}` }, { username, password: 'lumivale123' }).then(reply => reply.data)))
    const contacts = (await call(port, 'GET', '/api/chat/contact/page?pageSize=50', { Authorization: aliceToken })).data.list
    const roomId = contacts.find(contact => contact.name === 'Bob').roomId
    listener = await listen(port, bobToken, roomId)

    const page = await browser.context.newPage()
    await page.setViewportSize({ width: 1200, height: 800 })
    await signInOnPage(page, site.origin, { username: 'alice_demo', password: 'lumivale123' })
    await page.getByRole('option').filter({ has: page.locator('.chat-contact-name', { hasText: /^Bob$/ }) }).click()
    await page.locator('.chat-room-info').getByText('Bob').first().waitFor()
    const cdp = await browser.context.newCDPSession(page)
    await cdp.send('Performance.enable')

    print(`machine: ${os.cpus().length} cores, load ${load()}; ${count} messages a burst, ${runs} runs, alternating`)
    const rows = { rest: [], client: [] }
    for (let run = 0; run < runs; run++) {
      const restPrefix = `rest-${run}-`
      const rest = await restBurst(port, aliceToken, roomId, restPrefix)
      rows.rest.push({ ...rest, ...await receivedOrder(listener.arrivals, restPrefix, rest.started) })
      const clientPrefix = `composer-${run}-`
      const profiled = values.profile && run === runs - 1
      if (profiled) {
        await cdp.send('Profiler.enable')
        await cdp.send('Profiler.start')
      }
      const client = await composerBurst(page, cdp, clientPrefix)
      if (profiled)
        await fs.writeFile(values.profile, JSON.stringify((await cdp.send('Profiler.stop')).profile))
      rows.client.push({ ...client, ...await receivedOrder(listener.arrivals, clientPrefix, client.started) })
      const [r, c] = [rows.rest.at(-1), rows.client.at(-1)]
      print(`run ${run + 1}: REST ${r.elapsed.toFixed(0)} ms (${(count / r.elapsed * 1000).toFixed(0)} msgs/s); `
        + `composer ${c.acknowledged.toFixed(0)} ms to all acknowledged (${(count / c.acknowledged * 1000).toFixed(0)} msgs/s, typed in ${c.typed.toFixed(0)} ms), `
        + `renderer task time ${c.busy.toFixed(0)} ms; load ${load()}`)
    }

    const restMs = median(rows.rest.map(row => row.elapsed))
    const clientMs = median(rows.client.map(row => row.acknowledged))
    const busyMs = median(rows.client.map(row => row.busy))
    print('')
    print(`medians of ${runs} runs, ${count} messages each:`)
    print(`  REST floor (one keep-alive connection, one at a time): ${restMs.toFixed(0)} ms, ${(count / restMs * 1000).toFixed(0)} msgs/s, ${(restMs / count).toFixed(2)} ms a message`)
    print(`  composer until all acknowledged:                      ${clientMs.toFixed(0)} ms, ${(count / clientMs * 1000).toFixed(0)} msgs/s, ${(clientMs / count).toFixed(2)} ms a message`)
    print(`  composer / floor time: ${(clientMs / restMs).toFixed(2)}x`)
    print(`  renderer task time (DevTools TaskDuration): ${busyMs.toFixed(0)} ms (${(busyMs / count).toFixed(2)} ms a message, ${(busyMs / clientMs * 100).toFixed(0)}% of the burst; `
      + `script ${median(rows.client.map(row => row.script)).toFixed(0)} ms, style and layout ${median(rows.client.map(row => row.layout)).toFixed(0)} ms)`)
    for (const [name, list] of Object.entries(rows)) {
      const received = list.map(row => `${row.received}/${count}`).join(', ')
      print(`  order at the receiver, ${name}: received ${received}; duplicates ${list.reduce((n, row) => n + row.duplicates, 0)}; `
        + `out of order ${list.reduce((n, row) => n + row.outOfOrder, 0)}; last push ${median(list.map(row => row.lastAt)).toFixed(0)} ms after the first send`)
    }
    print(`load after: ${load()}`)
    if ([...rows.rest, ...rows.client].some(row => row.received < count || row.duplicates || row.outOfOrder))
      process.exitCode = 1
  }
  finally {
    listener?.close()
    await browser.stop()
    await service.stop()
    await site.stop()
  }
}

main().catch((error) => {
  console.error(error)
  process.exitCode = 1
})
