import { setTimeout as sleep } from 'node:timers/promises'
import WebSocket from 'ws'

// The DevTools protocol on single page targets, with no domain switched on: the measured pages
// should run as they would with nobody watching.

/** The first page target `isTarget` accepts, polled often so it is caught before its document commits. */
export async function findPage(debugPort, isTarget, { timeoutMs = 30000, isAlive = () => true } = {}) {
  const deadline = Date.now() + timeoutMs
  while (Date.now() < deadline) {
    if (!isAlive())
      throw new Error('the program exited')
    try {
      const targets = await (await fetch(`http://127.0.0.1:${debugPort}/json/list`)).json()
      const target = targets.find(t => t.type === 'page' && isTarget(t))
      if (target)
        return target
    }
    catch {}
    await sleep(5)
  }
  throw new Error('no matching page target')
}

export async function connectPage(target) {
  const socket = new WebSocket(target.webSocketDebuggerUrl, { perMessageDeflate: false })
  await new Promise((resolve, reject) => {
    socket.once('open', resolve)
    socket.once('error', reject)
  })
  const pending = new Map()
  let lastId = 0
  socket.on('message', (data) => {
    const message = JSON.parse(data)
    const call = pending.get(message.id)
    if (!call)
      return
    pending.delete(message.id)
    if (message.error)
      call.reject(new Error(message.error.message))
    else
      call.resolve(message.result)
  })
  socket.on('close', () => {
    for (const call of pending.values())
      call.reject(new Error('the DevTools connection closed'))
    pending.clear()
  })

  const send = (method, params = {}) => new Promise((resolve, reject) => {
    const id = ++lastId
    pending.set(id, { resolve, reject })
    socket.send(JSON.stringify({ id, method, params }))
  })
  return {
    send,
    /** Evaluates in the page's current document, awaiting a promise result. */
    async evaluate(expression) {
      const { result, exceptionDetails } = await send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true })
      if (exceptionDetails)
        throw new Error(exceptionDetails.exception?.description ?? exceptionDetails.text)
      return result.value
    },
    close: () => socket.close(),
  }
}
