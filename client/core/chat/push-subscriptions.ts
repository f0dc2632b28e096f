import type { MemberChange } from './member-changes'
import type { BusEvent } from '@/core/constants/bus-event'
import { watch } from 'vue'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent as Event } from '@/core/constants/bus-event'
import { subscribeSocialPushes } from '@/core/friend/social-pushes'
import { useWsStore } from '@/realtime/store'
import { createPushNotifier } from './notifier'
import { useChatStore } from './store'

type Handler = (payload: any) => unknown

/**
 * The main layout's subscriptions: messages, recalls, deletes, pins, AI streams and contact info on
 * the bus, the member-change list and the notification step. Returns the function that removes them.
 */
export function subscribeChatPushes(): () => void {
  const chat = useChatStore()
  const ws = useWsStore()
  const subscriptions: Array<[BusEvent, Handler]> = [
    [Event.MESSAGE, chat.onNewMessage],
    [Event.RECALL, chat.onRecallPush],
    [Event.DELETE, chat.onDeletePush],
    [Event.PIN_CONTACT, ({ roomId, pinTime }) => chat.applyPin(roomId, pinTime)],
    [Event.AI_STREAM, chat.onAiStream],
    [Event.UPDATE_CONTACT_INFO, chat.applyContactInfo],
  ]
  for (const [event, handler] of subscriptions)
    eventBus.on(event, handler)
  ws.setNotifier(createPushNotifier())
  const stopSocial = subscribeSocialPushes()

  const stopMembers = watch(() => ws.wsMsgList.memberMsg.length, (length) => {
    if (!length)
      return
    const batch = ws.wsMsgList.memberMsg.slice() as MemberChange[]
    ws.wsMsgList.memberMsg = []
    chat.handleMemberChanges(batch)
  }, { flush: 'sync' })

  return () => {
    for (const [event, handler] of subscriptions)
      eventBus.off(event, handler)
    stopMembers()
    stopSocial()
    ws.setNotifier(() => {})
  }
}
