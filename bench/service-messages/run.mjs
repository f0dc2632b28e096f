// Messages through REST with three push listeners per room: accepted messages/s at full speed,
// send→push latency at a fixed rate, and the same run's rate of a trivial authenticated GET.
// Keep-alive connections are driven over raw sockets so the client costs as little as it can.
// Usage: node bench/service-messages/run.mjs [--service build/server/lumivale-server] [--clients 8]
//        [--seconds 5] [--rate 500]
import os from 'node:os'
import process from 'node:process'
import { parseArgs } from 'node:util'
import WebSocket from 'ws'
import { startBenchService } from '../startup/service.mjs'
import { keepAlive, request, saturate } from '../support/keep-alive.mjs'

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

function print(line) {
  process.stdout.write(`${line}\n`)
}

async function call(port, method, path, headers, body) {
  const connection = keepAlive(port)
  try {
    const answer = await connection.send(request(method, path, headers, body ? JSON.stringify(body) : ''))
    return JSON.parse(answer.body)
  }
  finally {
    connection.close()
  }
}

function percentile(sorted, p) {
  return sorted.length ? sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))] : Number.NaN
}

async function main() {
  const service = await startBenchService(values.service)
  const port = service.port
  try {
    const people = ['alice_demo', 'bob_demo', 'carol_demo']
    const tokens = await Promise.all(people.map(async (username, i) =>
      (await call(port, 'POST', '/api/user/login/pwd/all', { 'User-Agent': `bench-${i}` }, { username, password: 'lumivale123' })).data))
    const group = (await call(port, 'GET', '/api/chat/contact/page?pageSize=20', { Authorization: tokens[0] })).data.list.find(c => c.type === 1).roomId
    const send = (token, content, clientId) => request('POST', '/api/chat/message', { Authorization: token }, JSON.stringify({ roomId: group, msgType: 1, content, clientId }))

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

    const info = request('GET', '/api/user/info', { Authorization: tokens[0] })
    const floor = await saturate(port, clients, seconds, () => info)
    const sendRate = await saturate(port, clients, seconds, (c, i) => send(tokens[c % 3], `bench ${i}`, `full_${c}_${i}`))

    // Paced run: one send every 1/rate s spread over the clients, latency seen by a member's listener.
    const total = rate * seconds
    const connections = Array.from({ length: clients }, () => keepAlive(port))
    const lanes = connections.map(() => Promise.resolve())
    const started = performance.now()
    for (let i = 0; i < total; i++) {
      const due = started + (i * 1000) / rate
      const wait = due - performance.now()
      if (wait > 0)
        await new Promise(resolve => setTimeout(resolve, wait))
      const clientId = `paced_${i}`
      const lane = i % clients
      const form = send(tokens[i % 3 === 1 ? 0 : i % 3], `paced ${i}`, clientId)
      sentAt.set(clientId, performance.now())
      lanes[lane] = lanes[lane].then(() => connections[lane].send(form))
    }
    await Promise.all(lanes)
    for (const connection of connections)
      connection.close()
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
