import type { ChatContext } from './state'
import type { ChatContact, ChatMessage, ReactionSummary } from './types'
import { deleteMessage, recallMessage, toggleMessageReaction } from '@/core/api/chat'
import { MessageType } from '@/core/constants/message'
import { ResultCode } from '@/core/constants/result-code'
import { ChatRoomRoleEnum } from '@/core/constants/room'
import { useGroupStore } from '@/core/group/store'
import { ownDeleteNoticeText, pushedDeleteNoticeText, recallNoticeText } from './msg-notice'
import { markCurrentUser, toggleReaction } from './reactions'

/** Own messages can be recalled this long after sending. */
export const RECALL_WINDOW_MS = 300_000

/** Turns a record into a notice in place; the preview follows when it was the room's last message. */
function becomeNotice(contact: ChatContact | undefined, record: ChatMessage, type: MessageType, text: string): void {
  record.message.type = type
  record.message.content = text
  delete record.message.body
  if (contact && Number(contact.lastMsgId) === Number(record.message.id))
    contact.text = text
}

export function canRecall(record: ChatMessage, userId: string, now = Date.now()): boolean {
  return record.fromUser.userId === userId && now - record.message.sendTime <= RECALL_WINDOW_MS
}

export function canDeleteIn(contact: Pick<ChatContact, 'member'> | undefined): boolean {
  const role = contact?.member?.role
  return role === ChatRoomRoleEnum.OWNER || role === ChatRoomRoleEnum.ADMIN
}

/** Recall, delete and reactions of single messages, by the user and by pushes. */
export function createMessageActions({ state, token, userId }: ChatContext) {
  const { contactMap, recallMsgMap } = state
  // Messages whose reaction request is on its way; further clicks wait for it.
  const reacting = new Set<string>()

  function setRecallMsg(record: ChatMessage): boolean {
    if (record?.message?.id === undefined)
      return false
    recallMsgMap[record.message.roomId] = JSON.parse(JSON.stringify(record)) as ChatMessage
    return true
  }

  async function recallMsg(record: ChatMessage): Promise<boolean> {
    const { roomId, id } = record.message
    const reply = await recallMessage(roomId, id, token())
    if (reply.code !== ResultCode.SUCCESS)
      return false
    if (record.message.content)
      setRecallMsg(record)
    becomeNotice(contactMap[roomId], record, MessageType.RECALL, recallNoticeText(true, record.fromUser.nickName))
    return true
  }

  async function deleteMsg(record: ChatMessage): Promise<boolean> {
    const { roomId, id } = record.message
    const reply = await deleteMessage(roomId, id, token())
    if (reply.code !== ResultCode.SUCCESS)
      return false
    const text = ownDeleteNoticeText(record.fromUser.userId === userId(), record.fromUser.nickName)
    becomeNotice(contactMap[roomId], record, MessageType.DELETE, text)
    return true
  }

  function onRecallPush({ roomId, msgId }: { roomId: number, msgId: number }): void {
    const contact = contactMap[roomId]
    const record = contact?.msgMap[msgId]
    const text = record ? recallNoticeText(record.fromUser.userId === userId(), record.fromUser.nickName) : ''
    if (record)
      becomeNotice(contact, record, MessageType.RECALL, text)
  }

  /** The deleter's nickname from the room's member list (loaded when missing or stale), else the id. */
  async function nickNameIn(roomId: number, uid: string): Promise<string> {
    const members = useGroupStore().memberList(roomId)
    await members.ensure()
    return members.find(uid)?.nickName ?? uid
  }

  async function onDeletePush({ roomId, msgId, deleteUid }: { roomId: number, msgId: number, deleteUid: string }): Promise<void> {
    const record = contactMap[roomId]?.msgMap[msgId]
    if (!record)
      return
    const byUser = String(deleteUid) === userId()
    const text = pushedDeleteNoticeText(byUser, byUser ? '' : await nickNameIn(roomId, String(deleteUid)))
    becomeNotice(contactMap[roomId], record, MessageType.DELETE, text)
  }

  function updateMsgReactions(roomId: number, msgId: number | string, reactions: ReactionSummary[]): void {
    const record = contactMap[roomId]?.msgMap[msgId]
    if (record)
      record.message.reactions = markCurrentUser(reactions, userId())
  }

  /** Applied at once; the service's list replaces it, and a failed request puts the old one back. */
  async function toggleMsgReaction(record: ChatMessage, emojiType: string): Promise<void> {
    const { roomId, id } = record.message
    const key = `${roomId}:${id}`
    if (reacting.has(key))
      return
    reacting.add(key)
    const before = record.message.reactions ?? []
    record.message.reactions = toggleReaction(before, emojiType, userId())
    try {
      const reply = await toggleMessageReaction(roomId, { msgId: id, emojiType }, token())
      if (reply.code !== ResultCode.SUCCESS)
        throw new Error(reply.message)
      if (reply.data?.reactions)
        updateMsgReactions(roomId, id, reply.data.reactions)
    }
    catch (error) {
      record.message.reactions = before
      console.warn('reaction failed:', error)
    }
    finally {
      reacting.delete(key)
    }
  }

  return { setRecallMsg, recallMsg, deleteMsg, onRecallPush, onDeletePush, updateMsgReactions, toggleMsgReaction }
}
