import type { ChatContext } from './state'
import { markRoomRead } from '@/core/api/chat'
import { PushListKey } from '@/core/constants/push'
import { newestServerId } from './msg-cache'

/** The report is sent again this long after the last call for the room. */
export const READ_REPEAT_MS = 300

interface PushedMessage { message?: { roomId?: number } }

/** Reports rooms read; `dropPushed` removes a room's entries from the pushed new-message list. */
export function createReadReporter({ state, token }: ChatContext, dropPushed: (key: PushListKey, keep: (entry: unknown) => boolean) => void) {
  const repeatTimers = new Map<number, ReturnType<typeof setTimeout>>()

  async function send(roomId: number, unreadBefore: number): Promise<void> {
    try {
      await markRoomRead(roomId, token())
      dropPushed(PushListKey.newMsg, entry => (entry as PushedMessage)?.message?.roomId !== roomId)
    }
    catch (error) {
      const contact = state.contactMap[roomId]
      if (contact)
        contact.unreadCount = unreadBefore
      console.error('标记已读失败:', error)
    }
  }

  /**
   * False when nothing could be reported (no room, messages not seen). `force` is for rooms the user
   * opened from the tray or its popup: seen although the window may not have turned visible yet.
   */
  function setReadRoom(roomId: number | undefined, force = false): boolean {
    if (roomId === undefined || (!state.isVisible.value && !force))
      return false
    const contact = state.contactMap[roomId]
    if (!contact || (!contact.unreadCount && !force))
      return true
    const unreadBefore = contact.unreadCount
    contact.unreadCount = 0
    // Never backwards: a cache older than the room's newest message must still reload on opening.
    contact.lastMsgId = Math.max(newestServerId(contact) ?? 0, contact.lastMsgId ?? 0) || contact.lastMsgId
    void send(roomId, unreadBefore)
    clearTimeout(repeatTimers.get(roomId))
    repeatTimers.set(roomId, setTimeout(() => {
      repeatTimers.delete(roomId)
      void send(roomId, 0)
    }, READ_REPEAT_MS))
    return true
  }

  function cancelReadRepeats(): void {
    repeatTimers.forEach(timer => clearTimeout(timer))
    repeatTimers.clear()
  }

  return { setReadRoom, cancelReadRepeats }
}
