import type { ChatState } from './state'
import type { TimelineOps } from './timeline-ops'
import { nextTick, watch } from 'vue'
import { requestListScroll } from './timeline-ops'

/**
 * Opening a room reports it (and the one left) read and loads its first page unless the cache
 * already ends at the room's newest message. A change of the open group's friend-adding rule
 * reloads it, since the service then names members differently.
 */
export function watchRoomOpening(state: ChatState, timeline: Pick<TimelineOps, 'needsReload' | 'reload'>, setReadRoom: (roomId: number) => boolean) {
  watch(state.theRoomId, (roomId, left) => {
    const contact = roomId === undefined ? undefined : state.contactMap[roomId]
    if (contact) {
      setReadRoom(contact.roomId)
      if (timeline.needsReload(contact))
        void timeline.reload(contact.roomId)
      else
        void nextTick(() => requestListScroll({ type: 'scrollBottom', payload: { animate: false } }))
    }
    if (left !== undefined)
      setReadRoom(left)
  })

  watch(() => [state.theRoomId.value, state.theContact.value.roomGroup?.addfriendFlag] as const, ([roomId, flag], [previousRoom, previousFlag]) => {
    if (roomId !== undefined && roomId === previousRoom && previousFlag !== undefined && flag !== previousFlag)
      void timeline.reload(roomId)
  })
}
