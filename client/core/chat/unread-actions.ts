import type { Router } from 'vue-router'
import type { ChatContactPatch } from './types'
import { markRoomRead } from '@/core/api/chat'
import { FriendOptType } from '@/core/constants/friend'
import { ResultCode } from '@/core/constants/result-code'
import { useFriendStore } from '@/core/friend/store'
import { useUserStore } from '@/core/user/store'
import { useWsStore } from '@/realtime/store'
import { useChatStore } from './store'

interface PushedMessage { message?: { roomId?: number } }

export interface UnreadActionDeps {
  router: Router
  /** Brings the main window forward. */
  revealMain: () => Promise<void>
}

/** What the tray and the message popup do with unread conversations and friend applications. */
export function createUnreadActions({ router, revealMain }: UnreadActionDeps) {
  const chat = useChatStore()
  const ws = useWsStore()
  const user = useUserStore()

  /** The window is revealed first, and the room reported read even if it has not turned visible yet. */
  async function openConversation(record: ChatContactPatch): Promise<void> {
    await router.push('/')
    await revealMain()
    // The live record, when known, is fresher than the popup's stored copy.
    await chat.setContact(chat.contactMap[record.roomId] ?? record)
    if (!chat.setReadRoom(record.roomId))
      chat.setReadRoom(record.roomId, true)
    chat.scrollBottom(false)
  }

  async function openFriendApply(): Promise<void> {
    useFriendStore().setTheFriendOpt(FriendOptType.NewFriend)
    await router.push('/friend')
    await revealMain()
  }

  async function openFirstUnread(): Promise<void> {
    if (chat.applyUnReadCount > 0)
      return openFriendApply()
    const first = chat.unReadContactList[0]
    if (first)
      await openConversation(first)
  }

  async function readOne(roomId: number): Promise<void> {
    try {
      const reply = await markRoomRead(roomId, user.getTokenFn)
      if (reply.code !== ResultCode.SUCCESS)
        throw new Error(reply.message)
      const contact = chat.contactMap[roomId]
      if (contact)
        contact.unreadCount = 0
      ws.wsMsgList.newMsg = ws.wsMsgList.newMsg.filter(entry => (entry as PushedMessage)?.message?.roomId !== roomId)
    }
    catch (error) {
      console.error('readAllContact error', error)
    }
  }

  /** Every listed conversation is reported read; one that fails keeps its count. */
  async function readAll(): Promise<void> {
    const roomIds = chat.unReadContactList.map(contact => contact.roomId)
    await router.push('/')
    if (chat.applyUnReadCount > 0)
      await openFriendApply()
    await Promise.all(roomIds.map(readOne))
  }

  return { openConversation, openFriendApply, openFirstUnread, readAll }
}

export type UnreadActions = ReturnType<typeof createUnreadActions>
