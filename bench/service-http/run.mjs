// The HTTP path of the reference service: a trivial GET and an authenticated GET at several
// concurrencies, and sign-ins per second, with the authenticated/trivial ratio of the same run.
// Keep-alive connections are driven over raw sockets so the client costs as little as it can.
// Usage: node bench/service-http/run.mjs [--service build/server/lumivale-server] [--seconds 3]
//        [--concurrency 1,16,64] [--sign-in-clients 4]
import os from 'node:os'
import process from 'node:process'
import { parseArgs } from 'node:util'
import { startBenchService } from '../startup/service.mjs'
import { keepAlive, request, saturate } from '../support/keep-alive.mjs'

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
      const trivialRate = await saturate(service.port, clients, seconds, () => trivial)
      const authenticatedRate = await saturate(service.port, clients, seconds, () => authenticated)
      print(`${String(clients).padStart(11)}   ${trivialRate.toFixed(0).padStart(13)}   `
        + `${authenticatedRate.toFixed(0).padStart(19)}   ${(authenticatedRate / trivialRate).toFixed(2)}`)
    }

    // Each client its own device, so a sign-in replaces only its own earlier session.
    const form = JSON.stringify({ username: 'alice_demo', password })
    let device = 0
    const nextSignIn = () => request('POST', '/api/user/login/pwd/all', { 'User-Agent': `bench-${device++ % signInClients}` }, form)
    const signIns = await saturate(service.port, signInClients, seconds, nextSignIn)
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
