// The recorded fixture: record shapes taken from the reference service, scaled up to the benchmark's
// counts, and a small server answering the client's chat requests and its push channel with them.
import fs from 'node:fs/promises'
import http from 'node:http'
import path from 'node:path'
import WebSocket, { WebSocketServer } from 'ws'
import { startBenchService } from '../startup/service.mjs'

/** The big room is the top conversation; the other rooms' ids follow it. */
export const BIG_ROOM = 1
// Ids of the other rooms' newest messages, and of pushed ones, lie above the big room's history.
const ROOM_ID_BASE = 1_000_000
const PUSH_ID_BASE = 10_000_000

async function call(port, method, route, token, body) {
  const reply = await fetch(`http://127.0.0.1:${port}/api${route}`, {
    method,
    headers: { 'Content-Type': 'application/json', ...(token ? { Authorization: token } : {}) },
    body: body && JSON.stringify(body),
  })
  const envelope = await reply.json()
  if (envelope.code !== 20000)
    throw new Error(`${method} ${route}: ${envelope.message}`)
  return envelope.data
}

/**
 * One of each record the benchmark needs, as the service sends them: the user, a group and a direct
 * conversation, a message page entry and a MESSAGE push (caught on a member's push connection).
 */
export async function recordTemplates(binary) {
  const service = await startBenchService(binary)
  const port = service.port
  let socket
  try {
    const signIn = username => call(port, 'POST', '/user/login/pwd/all', null, { username, password: 'lumivale123' })
    const [alice, bob] = [await signIn('alice_demo'), await signIn('bob_demo')]
    const user = await call(port, 'GET', '/user/info', alice)
    const contacts = (await call(port, 'GET', '/chat/contact/page?pageSize=20', alice)).list
    const group = contacts.find(c => c.type === 1)
    const direct = contacts.find(c => c.type === 2)
    const page = await call(port, 'GET', `/chat/message/page?roomId=${group.roomId}&pageSize=20`, alice)
    socket = new WebSocket(`ws://127.0.0.1:${port}/ws/?Authorization=${encodeURIComponent(alice)}`)
    await new Promise((resolve, reject) => {
      socket.on('open', resolve)
      socket.on('error', reject)
    })
    const pushed = new Promise(resolve => socket.on('message', (text) => {
      const frame = JSON.parse(text)
      if (frame.data?.type === 1)
        resolve(frame)
    }))
    await call(port, 'POST', '/chat/message', bob, { roomId: group.roomId, msgType: 1, content: 'bench', clientId: 'bench_template' })
    const push = await pushed
    return { user, group, direct, messages: page.list, push }
  }
  finally {
    socket?.close()
    await service.stop()
  }
}

const clone = value => structuredClone(value)

const phrases = [
  '好的，收到',
  '周六早上八点出发，记得带水和外套，山上风大。',
  '我把上周的会议纪要整理好了，大家有空看一下，有问题在群里说。',
  '哈哈哈',
  '这个版本的安装包在共享目录里，装好以后重启一下客户端再试试看能不能登录。',
  '晚上一起吃饭吗？',
  '明天的发布推迟到下午三点，测试那边还有两个问题没有关。',
  '👍',
]

/**
 * `contactCount` conversations ordered newest first (every third a group), the first one holding
 * `messageCount` messages; senders and texts taken round-robin from the recording.
 */
export function generateFixture(templates, { contactCount, messageCount }) {
  const now = Date.now()
  const selfId = String(templates.user.id)
  const senders = [...new Map(templates.messages.map(m => [m.fromUser.userId, m.fromUser])).values()]
  const others = senders.filter(s => s.userId !== selfId)
  const bigRoomNewest = messageCount

  const contacts = Array.from({ length: contactCount }, (_, i) => {
    const roomId = BIG_ROOM + i
    const isGroup = i % 3 === 0
    const record = clone(isGroup ? templates.group : templates.direct)
    record.roomId = roomId
    record.name = isGroup ? `项目群 ${roomId}` : `联系人 ${roomId}`
    record.activeTime = now - i * 60_000
    record.pinTime = 0
    record.unreadCount = i % 7 === 0 ? (i % 13) + 1 : 0
    record.lastMsgId = roomId === BIG_ROOM ? bigRoomNewest : ROOM_ID_BASE + roomId * 100
    record.text = isGroup ? `${senders[i % senders.length].nickName}: ${phrases[i % phrases.length]}` : phrases[i % phrases.length]
    if (!isGroup)
      record.targetUid = String(1000 + roomId)
    return record
  })

  function message(roomId, id, sendTime) {
    const record = clone(templates.messages[id % templates.messages.length])
    record.fromUser = clone(senders[id % senders.length])
    record.message.id = id
    record.message.roomId = roomId
    record.message.sendTime = sendTime
    record.message.content = phrases[id % phrases.length]
    return record
  }

  /** A cursor page of a room, oldest first, as the service answers `/chat/message/page`. */
  function messagePage(roomId, cursor, size) {
    const newest = roomId === BIG_ROOM ? bigRoomNewest : ROOM_ID_BASE + roomId * 100
    const oldest = roomId === BIG_ROOM ? 1 : newest - 19
    const below = cursor ? Number(cursor) - 1 : newest
    const from = Math.max(oldest, below - size + 1)
    const list = []
    for (let id = from; id <= below; id++)
      list.push(message(roomId, id, now - (newest - id) * 60_000))
    return { cursor: from > oldest ? String(from) : null, isLast: from <= oldest, list }
  }

  /** `count` MESSAGE pushes from other people spread round-robin over `rooms` conversations. */
  function pushFrames(count, rooms) {
    return Array.from({ length: count }, (_, i) => {
      const frame = clone(templates.push)
      const record = frame.data.data
      const roomId = contacts[(i % rooms) * Math.floor(contactCount / rooms)].roomId
      record.clientId = `bench_${i}`
      record.fromUser = clone(others[i % others.length])
      record.message.id = PUSH_ID_BASE + i
      record.message.roomId = roomId
      record.message.content = phrases[i % phrases.length]
      return JSON.stringify(frame)
    })
  }

  return { user: templates.user, contacts, messagePage, pushFrames }
}

const contentTypes = { '.html': 'text/html', '.js': 'text/javascript', '.css': 'text/css', '.svg': 'image/svg+xml', '.png': 'image/png', '.woff2': 'font/woff2' }

/**
 * Serves the built page from `dir`, the chat requests from the fixture (anything else answers an
 * empty success, as a read report does) and the push channel, where `burst` sends frames.
 */
export async function startFixtureServer(dir, fixture) {
  const unknown = new Set()
  const ok = data => JSON.stringify({ code: 20000, message: '操作成功', data })

  function answerApi(url) {
    const route = url.pathname.slice('/api'.length)
    const query = url.searchParams
    if (route === '/user/info')
      return ok(fixture.user)
    if (route === '/chat/contact/page') {
      const start = Number(query.get('cursor') ?? 0)
      const size = Number(query.get('pageSize') ?? 20)
      const end = Math.min(fixture.contacts.length, start + size)
      return ok({ cursor: end < fixture.contacts.length ? String(end) : null, isLast: end >= fixture.contacts.length, list: fixture.contacts.slice(start, end) })
    }
    if (route === '/chat/message/page')
      return ok(fixture.messagePage(Number(query.get('roomId')), query.get('cursor'), Number(query.get('pageSize') ?? 20)))
    const detail = /^\/chat\/contact\/(\d+)$/.exec(route)
    if (detail)
      return ok(fixture.contacts[Number(detail[1]) - BIG_ROOM] ?? null)
    unknown.add(route.replace(/\d+/g, 'N'))
    return ok(null)
  }

  // Cross-origin isolated, so the page may measure its own memory (JS and DOM).
  const isolation = { 'Cross-Origin-Opener-Policy': 'same-origin', 'Cross-Origin-Embedder-Policy': 'require-corp' }
  const server = http.createServer(async (request, response) => {
    const url = new URL(request.url, 'http://bench')
    if (url.pathname.startsWith('/api/')) {
      response.writeHead(200, { 'Content-Type': 'application/json', ...isolation })
      response.end(answerApi(url))
      return
    }
    const file = path.join(dir, path.normalize(url.pathname === '/' ? '/index.html' : url.pathname))
    try {
      const body = await fs.readFile(file)
      response.writeHead(200, { 'Content-Type': contentTypes[path.extname(file)] ?? 'application/octet-stream', ...isolation })
      response.end(body)
    }
    catch {
      response.writeHead(404).end()
    }
  })
  const pushes = new WebSocketServer({ server, path: '/ws/' })
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve))
  const port = server.address().port

  return {
    port,
    origin: `http://127.0.0.1:${port}`,
    unknownRoutes: () => [...unknown],
    /** Sends `frames` to every open push connection, evenly paced over `ms`; resolves when all are written. */
    async burst(frames, ms) {
      const sockets = [...pushes.clients].filter(s => s.readyState === WebSocket.OPEN)
      const started = performance.now()
      let sent = 0
      while (sent < frames.length) {
        const due = Math.min(frames.length, Math.ceil(((performance.now() - started) / ms) * frames.length))
        for (; sent < due; sent++) {
          for (const socket of sockets)
            socket.send(frames[sent])
        }
        await new Promise(resolve => setTimeout(resolve, 1))
      }
      return performance.now() - started
    },
    async stop() {
      for (const socket of pushes.clients)
        socket.terminate()
      pushes.close()
      await new Promise(resolve => server.close(resolve))
    },
  }
}
