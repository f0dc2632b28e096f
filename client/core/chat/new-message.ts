import type { ContactOps } from './contact-ops'
import type { ChatContext } from './state'
import type { TimelineOps } from './timeline-ops'
import type { ChatContact, ChatMessage } from './types'
import { MessageType } from '@/core/constants/message'
import { RoomType } from '@/core/constants/room'
import { resolveMsgReplyText } from './preview'
import { requestListScroll } from './timeline-ops'

export interface NewMessageDeps {
  contacts: Pick<ContactOps, 'updateContact' | 'isLoadPending'>
  timeline: Pick<TimelineOps, 'appendMsg'>
  setReadRoom: (roomId: number) => boolean
  /** Empties the pushed new-message list once the message is handled. */
  clearPushed: () => void
  isMobileSize: () => boolean
  scrollAnimated: () => boolean
}

/** The conversation preview: "{nickName}: {preview}" in groups. */
export function contactPreviewOf(contact: Pick<ChatContact, 'type'>, record: ChatMessage): string {
  const preview = resolveMsgReplyText(record.message)
  return contact.type === RoomType.GROUP ? `${record.fromUser.nickName}: ${preview}` : preview
}

/** Whether the record is already reflected by the conversation (a record loaded after it arrived). */
function alreadyCounted(contact: ChatContact, record: ChatMessage): boolean {
  return contact.lastMsgId !== undefined && contact.lastMsgId !== null && Number(record.message.id) <= Number(contact.lastMsgId)
}

/** A pushed message: the conversation first, then the cached timeline of the room. */
export function createNewMessageHandler({ state, userId }: ChatContext, deps: NewMessageDeps) {
  function updateConversation(contact: ChatContact, record: ChatMessage): void {
    if (alreadyCounted(contact, record))
      return
    if (record.fromUser.userId !== userId())
      contact.unreadCount = (contact.unreadCount ?? 0) + 1
    contact.text = contactPreviewOf(contact, record)
    contact.lastMsgId = Number(record.message.id)
    contact.activeTime = Date.now()
    if (state.shouldAutoScroll.value && contact.roomId === state.theRoomId.value)
      requestListScroll({ type: 'scrollBottom', payload: { animate: deps.scrollAnimated() } })
  }

  return function onNewMessage(record: ChatMessage): void {
    const roomId = record.message.roomId
    const known = !!state.contactMap[roomId] && !deps.contacts.isLoadPending(roomId)
    deps.contacts.updateContact(roomId, {}, contact => updateConversation(contact, record))
    if (!known) {
      deps.clearPushed()
      return
    }
    const contact = state.contactMap[roomId]!
    const isOpen = roomId === state.theRoomId.value
    if (contact.msgIds.length)
      deps.timeline.appendMsg(record)
    // Read after the append, so the newest cached id is this message.
    if (isOpen && !(deps.isMobileSize() && state.isOpenContact.value))
      deps.setReadRoom(roomId)
    if (isOpen && record.message.type === MessageType.RTC && (record.message.body as { senderId?: string })?.senderId === userId())
      requestListScroll({ type: 'scrollBottom', payload: { animate: false } })
    deps.clearPushed()
  }
}
