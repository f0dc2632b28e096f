// Messages through REST with three push listeners per room: accepted messages/s at full speed,
// send→push latency at a fixed rate, and the same run's rate of a trivial authenticated GET.
// fetch keeps connections alive, as the client's HTTP layer does.
// Usage: node bench/service-messages/run.mjs [--service build/server/lumivale-server] [--clients 8]
//        [--seconds 5] [--rate 500]
import os from 'node:os'
import process from 'node:process'
import { parseArgs } from 'node:util'
import WebSocket from 'ws'
import { startBenchService } from '../startup/service.mjs'

const { values } = parseArgs({
  options: {
    service: { type: 'string', default: 'build/server/lumivale-server' },
    clients: { type: 'string', default: '8' },
    seconds: { type: 'string', default: '5' },
    rate: { type: 'string', default: '500' },
  },
})
const clients = Number(values.clients)
const seconds = Number(values.seconds)
const rate = Number(values.rate)

let base = ''

function print(line) {
  process.stdout.write(`${line}\n`)
}

async function call(method, path, token, body) {
  const response = await fetch(`${base}${path}`, {
    method,
    headers: { ...(token ? { Authorization: token } : {}), 'Content-Type': 'application/json' },
    body: body ? JSON.stringify(body) : undefined,
  })
  return response.json()
}

async function signIn(username, agentName) {
  const reply = await fetch(`${base}/api/user/login/pwd/all`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'User-Agent': agentName },
    body: JSON.stringify({ username, password: 'lumivale123' }),
  })
  return (await reply.json()).data
}

function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : Number.NaN
}

// Runs `clients` loops of `step` for the given time; answers completed steps per second.
async function saturate(step) {
  let done = 0
  const end = Date.now() + seconds * 1000
  const started = performance.now()
  await Promise.all(Array.from({ length: clients }, async (_, c) => {
    for (let i = 0; Date.now() < end; i++) {
      await step(c, i)
      done++
    }
  }))
  return done / ((performance.now() - started) / 1000)
}

async function main() {
  const service = await startBenchService(values.service)
  base = `http://127.0.0.1:${service.port}`
  try {
    const people = ['alice_demo', 'bob_demo', 'carol_demo']
    const tokens = await Promise.all(people.map((name, i) => signIn(name, `bench-${i}`)))
    const group = (await call('GET', '/api/chat/contact/page?pageSize=20', tokens[0])).data.list.find(c => c.type === 1).roomId

    // Three listeners on the room: every push is parsed, as a client would.
    const sentAt = new Map()
    const latencies = []
    let pushed = 0
    const sockets = await Promise.all(tokens.map((token, index) => new Promise((resolve, reject) => {
      const socket = new WebSocket(`ws://127.0.0.1:${service.port}/ws/?Authorization=${encodeURIComponent(token)}`)
      socket.on('open', () => resolve(socket))
      socket.on('error', reject)
      socket.on('message', (text) => {
        const frame = JSON.parse(text)
        if (frame.data?.type !== 1)
          return
        pushed++
        const at = sentAt.get(frame.data.data.clientId)
        if (at !== undefined && index === 1)
          latencies.push(performance.now() - at)
      })
    })))

    const floor = await saturate(() => call('GET', '/api/user/info', tokens[0]))
    const sendRate = await saturate((c, i) => call('POST', '/api/chat/message', tokens[c % 3], { roomId: group, msgType: 1, content: `bench ${i}`, clientId: `full_${c}_${i}` }))

    // Paced run: one send every 1/rate s spread over the clients, latency seen by a member's listener.
    const total = rate * seconds
    const started = performance.now()
    const inflight = []
    for (let i = 0; i < total; i++) {
      const due = started + (i * 1000) / rate
      const wait = due - performance.now()
      if (wait > 0)
        await new Promise(resolve => setTimeout(resolve, wait))
      const clientId = `paced_${i}`
      sentAt.set(clientId, performance.now())
      inflight.push(call('POST', '/api/chat/message', tokens[i % 3 === 1 ? 0 : i % 3], { roomId: group, msgType: 1, content: `paced ${i}`, clientId }))
    }
    await Promise.all(inflight)
    await new Promise(resolve => setTimeout(resolve, 500))
    latencies.sort((a, b) => a - b)

    print(`machine: ${os.cpus().length} cores, load ${os.loadavg().map(l => l.toFixed(2)).join(' ')}`)
    print(`authenticated GET (floor): ${floor.toFixed(0)} req/s`)
    print(`messages accepted:         ${sendRate.toFixed(0)} msgs/s with 3 listeners (${(sendRate / floor * 100).toFixed(0)}% of the floor)`)
    print(`send→push at ${rate} msgs/s:    p50 ${percentile(latencies, 0.5).toFixed(1)} ms, p99 ${percentile(latencies, 0.99).toFixed(1)} ms (${latencies.length} of ${total} seen)`)
    print(`pushes received: ${pushed}`)
    for (const socket of sockets)
      socket.close()
  }
  finally {
    await service.stop()
  }
}

main().catch((error) => {
  console.error(error)
  process.exitCode = 1
})
