// The HTTP path of the reference service: a trivial GET and an authenticated GET at several
// concurrencies, and sign-ins per second, with the authenticated/trivial ratio of the same run.
// Keep-alive connections are driven over raw sockets so the client costs as little as it can.
// Usage: node bench/service-http/run.mjs [--service build/server/lumivale-server] [--seconds 3]
//        [--concurrency 1,16,64] [--sign-in-clients 4]
import { Buffer } from 'node:buffer'
import net from 'node:net'
import os from 'node:os'
import process from 'node:process'
import { parseArgs } from 'node:util'
import { startBenchService } from '../startup/service.mjs'

const { values } = parseArgs({
  options: {
    'service': { type: 'string', default: 'build/server/lumivale-server' },
    'seconds': { type: 'string', default: '3' },
    'concurrency': { type: 'string', default: '1,16,64' },
    'sign-in-clients': { type: 'string', default: '4' },
  },
})
const seconds = Number(values.seconds)
const levels = values.concurrency.split(',').map(Number)
const signInClients = Number(values['sign-in-clients'])

const trivialPath = '/api/res/system/constant'
const authenticatedPath = '/api/user/info'
const password = process.env.LUMIVALE_DEMO_PASSWORD ?? 'lumivale123'

function print(line) {
  process.stdout.write(`${line}\n`)
}

// One keep-alive connection sending a request and waiting for its whole answer before the next.
function keepAlive(port) {
  const socket = net.connect(port, '127.0.0.1')
  socket.setNoDelay(true)
  let buffered = Buffer.alloc(0)
  let waiting = null
  socket.on('data', (chunk) => {
    buffered = Buffer.concat([buffered, chunk])
    const headEnd = buffered.indexOf('\r\n\r\n')
    if (headEnd < 0 || !waiting)
      return
    const head = buffered.subarray(0, headEnd).toString('latin1')
    const length = Number(/content-length:\s*(\d+)/i.exec(head)?.[1] ?? 0)
    if (buffered.length < headEnd + 4 + length)
      return
    const status = Number(head.slice(9, 12))
    const body = buffered.subarray(headEnd + 4, headEnd + 4 + length).toString()
    buffered = buffered.subarray(headEnd + 4 + length)
    const done = waiting
    waiting = null
    done.resolve({ status, body })
  })
  socket.on('error', error => waiting?.reject(error))
  return {
    send(request) {
      return new Promise((resolve, reject) => {
        waiting = { resolve, reject }
        socket.write(request)
      })
    },
    close: () => socket.destroy(),
  }
}

function request(method, path, headers = {}, body = '') {
  const lines = [`${method} ${path} HTTP/1.1`, 'Host: bench', ...Object.entries(headers).map(([k, v]) => `${k}: ${v}`)]
  if (body)
    lines.push('Content-Type: application/json', `Content-Length: ${Buffer.byteLength(body)}`)
  return `${lines.join('\r\n')}\r\n\r\n${body}`
}

// `clients` connections each repeating `next()` for the run's time; answers requests per second.
async function saturate(port, clients, next) {
  const connections = Array.from({ length: clients }, () => keepAlive(port))
  let done = 0
  let failed = 0
  const end = performance.now() + seconds * 1000
  const started = performance.now()
  await Promise.all(connections.map(async (connection) => {
    while (performance.now() < end) {
      const { status, body } = await connection.send(next())
      if (status === 200 && body.includes('"code":20000'))
        done++
      else
        failed++
    }
  }))
  for (const connection of connections)
    connection.close()
  if (failed)
    console.warn(`  ${failed} answers were not a success`)
  return done / ((performance.now() - started) / 1000)
}

async function signIn(port, agent) {
  const connection = keepAlive(port)
  const body = JSON.stringify({ username: 'alice_demo', password })
  const { body: answer } = await connection.send(
    request('POST', '/api/user/login/pwd/all', { 'User-Agent': agent }, body),
  )
  connection.close()
  return JSON.parse(answer).data
}

async function main() {
  const service = await startBenchService(values.service)
  try {
    const token = await signIn(service.port, 'bench')
    const trivial = request('GET', trivialPath)
    const authenticated = request('GET', authenticatedPath, { Authorization: token })

    print(`machine: ${os.cpus().length} cores, load ${os.loadavg().map(l => l.toFixed(2)).join(' ')}`)
    print('concurrency   trivial req/s   authenticated req/s   ratio')
    for (const clients of levels) {
      const trivialRate = await saturate(service.port, clients, () => trivial)
      const authenticatedRate = await saturate(service.port, clients, () => authenticated)
      print(`${String(clients).padStart(11)}   ${trivialRate.toFixed(0).padStart(13)}   `
        + `${authenticatedRate.toFixed(0).padStart(19)}   ${(authenticatedRate / trivialRate).toFixed(2)}`)
    }

    // Each client its own device, so a sign-in replaces only its own earlier session.
    const form = JSON.stringify({ username: 'alice_demo', password })
    let device = 0
    const nextSignIn = () => request('POST', '/api/user/login/pwd/all', { 'User-Agent': `bench-${device++ % signInClients}` }, form)
    const signIns = await saturate(service.port, signInClients, nextSignIn)
    print(`sign-ins: ${signIns.toFixed(1)}/s from ${signInClients} clients`)
    print(`load after: ${os.loadavg().map(l => l.toFixed(2)).join(' ')}`)
  }
  finally {
    await service.stop()
  }
}

main().catch((error) => {
  console.error(error)
  process.exitCode = 1
})
