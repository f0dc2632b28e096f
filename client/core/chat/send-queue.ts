import type { SendForm } from './send-form'
import type { ChatMessage } from './types'
import type { ApiEnvelope } from '@/core/http/envelope'
import type { OssFile } from '@/core/oss/types'
import { reactive, ref } from 'vue'
import { MsgSendStatus } from '@/core/constants/message'
import { ResultCode } from '@/core/constants/result-code'

/** Delivers one form; resolves to the service's reply, or nothing when there is none. */
export type SendMsg = () => Promise<ApiEnvelope<ChatMessage | null> | undefined>
/** Told the service's record once the item is delivered; nothing when the reply carried none. */
export type SendCallback = (record?: ChatMessage) => void

export interface QueueItem {
  id: string
  sendMsg: SendMsg
  /** the preview form: local addresses in place of object keys */
  formData: SendForm
  status: MsgSendStatus
  callback?: SendCallback
  createdAt: number
  tempMsg: ChatMessage
}

export type QueueEvent
  = | { type: 'add', payload: { queueItem: QueueItem, msg: ChatMessage } }
    | { type: 'success', payload: { queueItem: QueueItem, msg?: ChatMessage } }
    | { type: 'error', payload: { queueItem: QueueItem } }
    | { type: 'retry', payload: { queueItem: QueueItem, msg: ChatMessage } }
    | { type: 'delete', payload: { queueItem: QueueItem } }
    | { type: 'clear' }

export interface SendQueueDeps {
  buildTemp: (form: SendForm, id: string, time: number) => ChatMessage
  removeTemp: (roomId: number, id: string) => void
  emit: (event: QueueEvent) => void
  /** cancels a running upload and frees the local copy */
  release: (file: OssFile) => void
}

export interface QueueOptions {
  callback?: SendCallback
  /** upload handle the temporary record shows progress of */
  ossFile?: OssFile
}

const ossFileOf = (item: QueueItem): OssFile | undefined => item.tempMsg._ossFile as OssFile | undefined

/** Outgoing messages, delivered one at a time in the order they were queued. */
export function createSendQueue(deps: SendQueueDeps) {
  const messageQueue = reactive<Record<string, QueueItem>>({})
  const pendingIds: string[] = []
  const isProcessingQueue = ref(false)
  // Handles of items delivered without a record: their temporary record still shows the local copy.
  const awaitingPush = new Map<string, OssFile>()

  const isExsistQueue = (id: string): boolean => id in messageQueue
  const getMsgQueue = (id: string): QueueItem | undefined => messageQueue[id]

  function dropPending(id: string): void {
    const index = pendingIds.indexOf(id)
    if (index >= 0)
      pendingIds.splice(index, 1)
  }

  function remove(id: string): void {
    delete messageQueue[id]
    dropPending(id)
  }

  function enqueue(time: number, form: SendForm, sendMsg: SendMsg, options: QueueOptions, id: string): QueueItem {
    const tempMsg = deps.buildTemp(form, id, time)
    if (options.ossFile)
      tempMsg._ossFile = options.ossFile
    messageQueue[id] = { id, sendMsg, formData: form, status: MsgSendStatus.PENDING, callback: options.callback, createdAt: time, tempMsg }
    dropPending(id)
    pendingIds.push(id)
    return messageQueue[id]
  }

  /** Queues a form under its `clientId`; an id still in the queue is never taken over. */
  function addToMessageQueue(time: number, form: SendForm, sendMsg: SendMsg, options: QueueOptions = {}) {
    const id = form.clientId
    if (!id || isExsistQueue(id))
      throw new Error(`queue id unusable: ${id}`)
    const item = enqueue(time, form, sendMsg, options, id)
    deps.emit({ type: 'add', payload: { queueItem: item, msg: item.tempMsg } })
    void processMessageQueue()
    return { id, msg: item.tempMsg }
  }

  function finish(item: QueueItem, record?: ChatMessage): void {
    item.status = MsgSendStatus.SUCCESS
    remove(item.id)
    const file = ossFileOf(item)
    if (file && record)
      deps.release(file)
    else if (file)
      awaitingPush.set(item.id, file)
    deps.emit({ type: 'success', payload: { queueItem: item, msg: record } })
    item.callback?.(record)
  }

  async function processMessageQueue(): Promise<void> {
    if (isProcessingQueue.value)
      return
    const id = pendingIds.find(pending => messageQueue[pending]?.status === MsgSendStatus.PENDING)
    if (!id)
      return
    const item = messageQueue[id]!
    isProcessingQueue.value = true
    item.status = MsgSendStatus.SENDING
    try {
      const reply = await item.sendMsg()
      if (!reply || reply.code !== ResultCode.SUCCESS)
        throw new Error(reply?.message || '发送失败')
      // Resolved by its push, deleted or cleared meanwhile: the reply changes nothing.
      if (messageQueue[id] === item)
        finish(item, reply.data ?? undefined)
    }
    catch (error) {
      console.warn('消息发送失败:', error)
      if (messageQueue[id] === item) {
        item.status = MsgSendStatus.ERROR
        dropPending(id)
        deps.emit({ type: 'error', payload: { queueItem: item } })
      }
    }
    finally {
      isProcessingQueue.value = false
      if (pendingIds.length)
        void processMessageQueue()
    }
  }

  /** The pushed echo of an outgoing message; whichever of push and reply comes first resolves it. */
  function resolveQueueItem(id: string, record: ChatMessage): void {
    const item = messageQueue[id]
    // A failed item whose echo arrives was stored after all (its reply was lost).
    if (item) {
      finish(item, record)
      return
    }
    const file = awaitingPush.get(id)
    if (file) {
      awaitingPush.delete(id)
      deps.release(file)
    }
  }

  function retryMessage(id: string): void {
    const item = messageQueue[id]
    if (item?.status !== MsgSendStatus.ERROR)
      return
    deps.removeTemp(item.formData.roomId, id)
    const again = enqueue(Date.now(), item.formData, item.sendMsg, { callback: item.callback, ossFile: ossFileOf(item) }, id)
    deps.emit({ type: 'add', payload: { queueItem: again, msg: again.tempMsg } })
    deps.emit({ type: 'retry', payload: { queueItem: again, msg: again.tempMsg } })
    void processMessageQueue()
  }

  function deleteUnSendMessage(id: string): void {
    const item = messageQueue[id]
    if (!item || item.status === MsgSendStatus.SENDING || item.status === MsgSendStatus.SUCCESS)
      return
    remove(id)
    deps.removeTemp(item.formData.roomId, id)
    const file = ossFileOf(item)
    if (file)
      deps.release(file)
    deps.emit({ type: 'delete', payload: { queueItem: item } })
  }

  /** Drops everything, cancelling uploads: nothing queued by one user goes out with another's session. */
  function clearMessageQueue(): void {
    for (const item of Object.values(messageQueue)) {
      const file = ossFileOf(item)
      if (file)
        deps.release(file)
      delete messageQueue[item.id]
    }
    awaitingPush.forEach(file => deps.release(file))
    awaitingPush.clear()
    pendingIds.length = 0
    deps.emit({ type: 'clear' })
  }

  return {
    messageQueue,
    isProcessingQueue,
    isExsistQueue,
    getMsgQueue,
    addToMessageQueue,
    processMessageQueue,
    resolveQueueItem,
    retryMessage,
    deleteUnSendMessage,
    clearMessageQueue,
  }
}

export type SendQueue = ReturnType<typeof createSendQueue>
