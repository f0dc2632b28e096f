import type { ContactOps } from './contact-ops'
import type { ChatContext } from './state'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { MemberChangeType } from '@/core/constants/push'
import { isTrue } from '@/core/constants/user'

export interface MemberChange {
  roomId: number
  uid: string
  changeType: MemberChangeType
}

/** A group the user was added to shows up this long after the push, when nothing else loaded it. */
export const JOIN_FETCH_DELAY_MS = 300

export interface MemberListRequest { type: 'reload' | 'remove' | 'drop', roomId: number, userId?: string }

/** Member changes as they concern conversations; member lists are asked to follow on the bus. */
export function createMemberChangeHandler({ state, userId }: ChatContext, contacts: Pick<ContactOps, 'reloadContact'>) {
  function onJoin(change: MemberChange): void {
    const known = !!state.contactMap[change.roomId]
    if (change.uid === userId() && !known) {
      setTimeout(() => {
        if (!state.contactMap[change.roomId]) {
          void contacts.reloadContact(change.roomId, (contact) => {
            contact.unreadCount = 1
          })
        }
      }, JOIN_FETCH_DELAY_MS)
      return
    }
    // Always the joined room's own list: no other room's cache says who joined here.
    eventBus.emit(BusEvent.RELOAD_MEMBER_LIST, { type: 'reload', roomId: change.roomId, userId: change.uid } satisfies MemberListRequest)
  }

  function onLeave(change: MemberChange): void {
    if (change.uid === userId()) {
      const contact = state.contactMap[change.roomId]
      if (contact)
        contact.selfExist = isTrue.FALSE
      return
    }
    eventBus.emit(BusEvent.RELOAD_MEMBER_LIST, { type: 'remove', roomId: change.roomId, userId: change.uid } satisfies MemberListRequest)
  }

  // A dissolved group's conversation stays listed, but nobody is a member any more.
  function onDissolve(change: MemberChange): void {
    const contact = state.contactMap[change.roomId]
    if (contact)
      contact.selfExist = isTrue.FALSE
    eventBus.emit(BusEvent.RELOAD_MEMBER_LIST, { type: 'drop', roomId: change.roomId } satisfies MemberListRequest)
  }

  const byType: Record<MemberChangeType, (change: MemberChange) => void> = {
    [MemberChangeType.JOIN]: onJoin,
    [MemberChangeType.LEAVE]: onLeave,
    [MemberChangeType.DEL]: onDissolve,
  }

  /** Handles a batch in order; the caller empties the list afterwards. */
  return function handleMemberChanges(changes: readonly MemberChange[]): void {
    for (const change of changes) {
      try {
        byType[change.changeType]?.(change)
      }
      catch (error) {
        console.error('member change failed:', error)
      }
    }
  }
}
