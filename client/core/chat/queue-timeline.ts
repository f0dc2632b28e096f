import type { QueueEvent } from './send-queue'
import type { ChatState } from './state'
import type { TimelineOps } from './timeline-ops'
import type { ChatMessage } from './types'
import { removeFromCache } from './msg-cache'
import { requestListScroll } from './timeline-ops'

export interface QueueTimelineDeps {
  timeline: Pick<TimelineOps, 'appendMsg'>
  /** the path of a pushed message: conversation preview, cache, read report */
  onDelivered: (record: ChatMessage) => void
}

/** How the outgoing queue shows in the cached timelines. */
export function createQueueTimeline(state: ChatState, deps: QueueTimelineDeps) {
  function removeTemp(roomId: number, id: string): void {
    const contact = state.contactMap[roomId]
    if (contact)
      removeFromCache(contact, id)
  }

  function onQueueEvent(event: QueueEvent): void {
    if (event.type === 'add') {
      deps.timeline.appendMsg(event.payload.msg)
      if (event.payload.msg.message.roomId === state.theRoomId.value)
        requestListScroll({ type: 'scrollBottom', payload: { animate: true } })
      return
    }
    // Without a record the temporary one stays until the push of the message replaces it.
    if (event.type === 'success' && event.payload.msg)
      deps.onDelivered({ ...event.payload.msg, clientId: event.payload.msg.clientId || event.payload.queueItem.id })
  }

  return { removeTemp, onQueueEvent }
}
