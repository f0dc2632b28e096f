// Raw keep-alive HTTP/1.1 connections, so a benchmark's client costs as little as it can.
import { Buffer } from 'node:buffer'
import net from 'node:net'

/** One connection sending a request and waiting for its whole answer before the next. */
export function keepAlive(port) {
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

/** The bytes of one request; a body is sent as JSON. */
export function request(method, path, headers = {}, body = '') {
  const lines = [`${method} ${path} HTTP/1.1`, 'Host: bench', ...Object.entries(headers).map(([k, v]) => `${k}: ${v}`)]
  if (body)
    lines.push('Content-Type: application/json', `Content-Length: ${Buffer.byteLength(body)}`)
  return `${lines.join('\r\n')}\r\n\r\n${body}`
}

/** True when the answer is the service's success envelope. */
function succeeded({ status, body }) {
  return status === 200 && body.includes('"code":20000')
}

/**
 * `clients` connections each repeating `next(clientIndex, i)` for `seconds`; answers successful
 * requests per second.
 */
export async function saturate(port, clients, seconds, next) {
  const connections = Array.from({ length: clients }, () => keepAlive(port))
  let done = 0
  let failed = 0
  const end = performance.now() + seconds * 1000
  const started = performance.now()
  await Promise.all(connections.map(async (connection, c) => {
    for (let i = 0; performance.now() < end; i++) {
      if (succeeded(await connection.send(next(c, i))))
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
