// The floor: the same data fetched the same way, the same counts rendered as plain divs, the same
// push frames parsed and shown, with no framework and no store.
import type { BenchPage } from './measure'
import { BaseUrlRef, BaseUrlWs } from '@/core/constants/endpoints'
import { handledCounter, paintedWhen } from './measure'

interface Contact { roomId: number, name: string, text: string, activeTime: number, unreadCount: number }
interface Message { fromUser: { nickName: string }, message: { id: number, roomId: number, content: string } }
interface Page<T> { cursor: string | null, isLast: boolean, list: T[] }

const TOKEN = 'bench-token'

async function get<T>(path: string): Promise<T> {
  const reply = await fetch(`${BaseUrlRef}${path}`, { headers: { Authorization: TOKEN } })
  return (await reply.json()).data as T
}

function div(className: string, text = ''): HTMLDivElement {
  const element = document.createElement('div')
  element.className = className
  element.textContent = text
  return element
}

const style = `
.floor-list { width: 288px; flex-shrink: 0; overflow-y: auto; }
.floor-row { height: 68px; box-sizing: border-box; padding: 8px 12px; }
.floor-row.active { background: #e8f0fe; }
.floor-room { flex: 1; min-width: 0; overflow-y: auto; }
.floor-msg { padding: 8px 16px; }
`

export function floorBench(): BenchPage {
  const app = document.getElementById('app')!
  const sheet = document.createElement('style')
  sheet.textContent = style
  document.head.append(sheet)
  const contacts: Contact[] = []
  const messages = new Map<number, Message[]>()
  const rows = new Map<number, { row: HTMLDivElement, text: HTMLDivElement, unread: HTMLDivElement }>()
  const counter = handledCounter()
  let list: HTMLDivElement | undefined
  let room: HTMLDivElement | undefined
  let openId: number | undefined
  let active: HTMLDivElement | undefined

  async function fetchMessages(roomId: number, all: boolean): Promise<Message[]> {
    const cached: Message[] = []
    let cursor: string | null = null
    do {
      const page: Page<Message> = await get(`chat/message/page?roomId=${roomId}&pageSize=20${cursor ? `&cursor=${cursor}` : ''}`)
      cached.unshift(...page.list)
      cursor = all && !page.isLast ? page.cursor : null
    } while (cursor)
    messages.set(roomId, cached)
    return cached
  }

  function messageDiv(record: Message): HTMLDivElement {
    const element = div('floor-msg')
    element.id = `chat-msg-${record.message.id}`
    element.append(div('', record.fromUser.nickName), div('', record.message.content))
    return element
  }

  async function open(roomId: number): Promise<void> {
    openId = roomId
    const cached = messages.get(roomId) ?? await fetchMessages(roomId, false)
    if (openId !== roomId)
      return
    room ??= app.appendChild(div('floor-room'))
    room.replaceChildren(...cached.map(messageDiv))
    room.scrollTop = room.scrollHeight
  }

  function onFrame(text: string): void {
    const frame = JSON.parse(text) as { data?: { type: number, data: Message } }
    if (frame.data?.type !== 1)
      return
    const record = frame.data.data
    const roomId = record.message.roomId
    const shown = rows.get(roomId)
    if (shown) {
      shown.text.textContent = `${record.fromUser.nickName}: ${record.message.content}`
      if (roomId !== openId)
        shown.unread.textContent = String(Number(shown.unread.textContent) + 1)
      list!.prepend(shown.row)
    }
    if (roomId === openId && room) {
      messages.get(roomId)?.push(record)
      room.append(messageDiv(record))
      room.scrollTop = room.scrollHeight
    }
    counter.hit()
  }

  return {
    async signIn() {},
    async loadContacts() {
      let cursor: string | null = null
      do {
        const page: Page<Contact> = await get(`chat/contact/page?pageSize=20${cursor ? `&cursor=${cursor}` : ''}`)
        contacts.push(...page.list)
        cursor = page.isLast ? null : page.cursor
      } while (cursor)
      return contacts.length
    },
    async loadMessages(roomId) {
      return (await fetchMessages(roomId, true)).length
    },
    mountList() {
      const start = performance.now()
      list = div('floor-list')
      for (const contact of contacts) {
        const row = div('floor-row')
        const text = div('', contact.text)
        const unread = div('', String(contact.unreadCount))
        row.append(div('', contact.name), div('', new Date(contact.activeTime).toLocaleTimeString()), text, unread)
        row.addEventListener('click', () => {
          active?.classList.remove('active')
          active = row
          row.classList.add('active')
          unread.textContent = '0'
          void open(contact.roomId)
        })
        rows.set(contact.roomId, { row, text, unread })
        list.append(row)
      }
      app.prepend(list)
      return paintedWhen(start, () => true)
    },
    openRoom(roomId, newestId) {
      const start = performance.now()
      void open(roomId)
      return paintedWhen(start, () => !!document.getElementById(`chat-msg-${newestId}`))
    },
    scroller(which) {
      const element = which === 'list' ? list : room
      if (!element)
        throw new Error(`no ${which} to scroll`)
      return element
    },
    async connect() {
      const socket = new WebSocket(`${BaseUrlWs}?Authorization=${TOKEN}`)
      socket.onmessage = event => onFrame(String(event.data))
      await new Promise((resolve, reject) => {
        socket.onopen = resolve
        socket.onerror = reject
      })
    },
    handled: () => ({ ...counter.state }),
  }
}
