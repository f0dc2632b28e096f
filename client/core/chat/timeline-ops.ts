import type { ChatContext } from './state'
import type { ChatContact, ChatMessage } from './types'
import { nextTick } from 'vue'
import { getMessagePage } from '@/core/api/chat'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { ResultCode } from '@/core/constants/result-code'
import { emptyRoomCache, MSG_PAGE_SIZE } from './contact-merge'
import { addToCache, newestServerId, orderedMessages, prependPage, replaceWithFirstPage } from './msg-cache'

/** Requests `ChatMessageList` carries out; the store never touches the list element. */
export type MsgListScroll
  = | { type: 'scrollBottom', payload: { animate: boolean } }
    | { type: 'scrollReplyMsg', payload: { msgId: number | string, gapCount: number, isAnimated: boolean } }
    | { type: 'saveScrollTop' }
    | { type: 'scrollTop', payload: { size: number } }

/** Older pages a reply jump may load before giving up. */
export const REPLY_SEARCH_MAX_PAGES = 50
const BUSY_RETRY_MS = 120

export function requestListScroll(request: MsgListScroll): void {
  eventBus.emit(BusEvent.MSG_LIST_SCROLL, request)
}

/** The cache of each room: paging, reloads and re-synchronisation. */
export function createTimelineOps({ state, token }: ChatContext) {
  const { contactMap } = state

  function roomOf(roomId?: number): ChatContact | undefined {
    return contactMap[roomId ?? state.theRoomId.value ?? -1]
  }

  function appendMsg(record: ChatMessage): boolean {
    const roomId = record?.message?.roomId
    const contact = roomId === undefined ? undefined : contactMap[roomId]
    if (!contact || record.message.id === undefined || record.message.id === null)
      return false
    addToCache(contact, record)
    return true
  }

  function findMsg(roomId: number, msgId: number | string): ChatMessage | undefined {
    return contactMap[roomId]?.msgMap[msgId]
  }

  function getMessageList(roomId: number): ChatMessage[] {
    const contact = contactMap[roomId]
    return contact ? orderedMessages(contact) : []
  }

  /** The next older page, keeping the messages in view where they are. */
  async function loadData(roomId?: number): Promise<void> {
    const contact = roomOf(roomId)
    if (!contact || contact.isLoading || contact.isReload || contact.isSyncing || contact.pageInfo.isLast)
      return
    contact.isLoading = true
    try {
      const reply = await getMessagePage(
        { roomId: contact.roomId, pageSize: contact.pageInfo.size || MSG_PAGE_SIZE, cursor: contact.pageInfo.cursor },
        token(),
      )
      if (reply.code !== ResultCode.SUCCESS) {
        console.warn('加载消息失败')
        return
      }
      prependPage(contact, reply.data.list)
      contact.pageInfo.isLast = reply.data.isLast
      contact.pageInfo.cursor = reply.data.cursor || undefined
      await keepViewAfterPrepend(contact)
    }
    catch (error) {
      console.error('加载消息出错:', error)
      contact.pageInfo.isLast = false
      contact.pageInfo.cursor = undefined
    }
    finally {
      contact.isLoading = false
    }
  }

  async function keepViewAfterPrepend(contact: ChatContact): Promise<void> {
    const before = contact.scrollTopSize
    await nextTick()
    if (state.theRoomId.value !== contact.roomId)
      return
    requestListScroll({ type: 'saveScrollTop' })
    const grown = contact.scrollTopSize - before
    if (grown > 0)
      requestListScroll({ type: 'scrollTop', payload: { size: grown } })
  }

  /** The first page from scratch; queued and failed sends of the room are kept. */
  async function reload(roomId?: number): Promise<void> {
    const contact = roomOf(roomId)
    if (!contact || contact.isLoading || contact.isReload)
      return
    contact.scrollTopSize = 0
    contact.pageInfo = emptyRoomCache().pageInfo
    replaceWithFirstPage(contact, [])
    contact.isReload = true
    contact.isLoading = true
    try {
      const reply = await getMessagePage({ roomId: contact.roomId, pageSize: MSG_PAGE_SIZE }, token())
      if (reply.code === ResultCode.SUCCESS && reply.data.list.length) {
        replaceWithFirstPage(contact, reply.data.list)
        contact.pageInfo.isLast = reply.data.isLast
        contact.pageInfo.cursor = reply.data.cursor || undefined
      }
    }
    catch (error) {
      console.error('重新加载消息出错:', error)
    }
    finally {
      await nextTick()
      requestListScroll({ type: 'scrollBottom', payload: { animate: false } })
      requestAnimationFrame(() => {
        contact.isReload = false
        contact.isLoading = false
        if (state.theRoomId.value === contact.roomId)
          requestListScroll({ type: 'saveScrollTop' })
      })
    }
  }

  /** After a reconnect: a room whose newest cached message is not the newest known is reloaded. */
  async function syncMessages(roomId?: number): Promise<void> {
    const contact = roomOf(roomId)
    if (!contact || contact.isSyncing)
      return
    contact.isSyncing = true
    try {
      if (contact.msgIds.length && newestServerId(contact) !== contact.lastMsgId)
        await reload(contact.roomId)
    }
    finally {
      contact.isSyncing = false
    }
  }

  /** Whether the room needs its first page when opened. */
  function needsReload(contact: ChatContact): boolean {
    return !contact.msgIds.length || newestServerId(contact) !== contact.lastMsgId
  }

  /**
   * Loads older pages until the message is cached; stops when the room has no older pages or after
   * a bounded number of pages, so a missing message ends in 'missing'.
   */
  async function locateMsg(roomId: number, msgId: number | string): Promise<'found' | 'missing'> {
    const contact = contactMap[roomId]
    if (!contact)
      return 'missing'
    for (let page = 0; page <= REPLY_SEARCH_MAX_PAGES; page++) {
      if (msgId in contact.msgMap)
        return 'found'
      if (contact.pageInfo.isLast || state.theRoomId.value !== roomId)
        break
      if (contact.isLoading || contact.isReload) {
        await new Promise(resolve => setTimeout(resolve, BUSY_RETRY_MS))
        continue
      }
      const before = contact.msgIds.length
      await loadData(roomId)
      if (contact.msgIds.length === before && !contact.pageInfo.isLast)
        break
    }
    return msgId in contact.msgMap ? 'found' : 'missing'
  }

  return { appendMsg, findMsg, getMessageList, loadData, reload, syncMessages, needsReload, locateMsg }
}

export type TimelineOps = ReturnType<typeof createTimelineOps>
