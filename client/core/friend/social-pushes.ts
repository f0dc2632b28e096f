import type { MemberChange, MemberListRequest } from '../chat/member-changes'
import type { ChatContactPatch } from '../chat/types'
import type { OnlineChange } from '../group/member-list'
import type { ApplyNotice } from './apply-notice'
import type { FriendControl } from './store'
import { eventBus } from '../bus/event-bus'
import { isRoomChange } from '../chat/contact-ops'
import { BusEvent } from '../constants/bus-event'
import { useGroupStore } from '../group/store'
import { friendControlOf } from './apply-notice'
import { useFriendStore } from './store'

type Handler = (payload: any) => void

/** Friend and group lists follow pushes and bus events; returns the function that removes them. */
export function subscribeSocialPushes(): () => void {
  const friend = useFriendStore()
  const group = useGroupStore()
  const subscriptions: Array<[BusEvent, Handler]> = [
    [BusEvent.FRIEND_CONTROLLER, (control: FriendControl) => friend.onFriendControl(control)],
    [BusEvent.APPLY, (notice: ApplyNotice) => {
      const control = friendControlOf(notice)
      if (control)
        eventBus.emit(BusEvent.FRIEND_CONTROLLER, control)
    }],
    [BusEvent.UPDATE_CONTACT_INFO, (info: Pick<ChatContactPatch, 'roomId' | 'shieldStatus' | 'noticeStatus'>) => {
      if (isRoomChange(info))
        void group.onGroupChanged(info.roomId)
    }],
    [BusEvent.FRIEND_APPLY_DIALOG, ({ show, userId }: { show: boolean, userId: string }) => show && friend.openApplyDialog(userId)],
    [BusEvent.RELOAD_MEMBER_LIST, (request: MemberListRequest) => group.onMemberListRequest(request)],
    [BusEvent.MEMBER_CHANGE, (change: MemberChange) => group.onMemberChange(change)],
    [BusEvent.ONLINE_OFFLINE_NOTIFY, (payload: { changeList?: OnlineChange[] }) => group.onOnlineChange(payload)],
    [BusEvent.GROUP_CONTRONLLER, ({ type, roomId }: { type: 'delete' | 'add', roomId: number }) =>
      type === 'delete' ? group.groupManager.remove(item => item.roomId === roomId) : void group.groupManager.reload()],
  ]
  for (const [event, handler] of subscriptions)
    eventBus.on(event, handler)
  return () => {
    for (const [event, handler] of subscriptions)
      eventBus.off(event, handler)
  }
}
