import type { InvitePermission } from '@/core/constants/room'
import type { GroupField } from '@/core/group/room-edit'
import { ElMessage } from 'element-plus'
import { setAddFriendFlag, updateGroup } from '@/core/api/group'
import { useChatStore } from '@/core/chat/store'
import { ResultCode, resultMessageMap } from '@/core/constants/result-code'
import { isTrue } from '@/core/constants/user'
import { groupUpdatePatch, planGroupSave } from '@/core/group/room-edit'
import { confirmed } from '@/core/ui/confirm'
import { useUserStore } from '@/core/user/store'

/** done: editing ends with the stored value; cancelled: the edit copy goes back; kept: stay editing. */
export type GroupSaveOutcome = 'done' | 'cancelled' | 'kept'

/** Saves the open group's fields one at a time, after asking; the conversation changes only on the service's 1. */
export function useGroupEdit() {
  const chat = useChatStore()
  const user = useUserStore()

  async function saveField(roomId: number, field: GroupField, value: string | InvitePermission): Promise<GroupSaveOutcome> {
    const contact = chat.contactMap[roomId]
    if (!contact)
      return 'cancelled'
    const plan = planGroupSave(contact, field, value)
    if (plan.kind === 'refuse') {
      ElMessage.warning(plan.text)
      return 'kept'
    }
    if (plan.kind === 'unchanged')
      return 'done'
    if (!await confirmed(`是否确认修改${plan.label}？`, plan.label, { confirmButtonText: '确认', cancelButtonText: '取消' }))
      return 'cancelled'
    const reply = await updateGroup(roomId, plan.body, user.getTokenFn)
    if (reply.code !== ResultCode.SUCCESS || reply.data !== 1)
      return 'kept'
    const stored = chat.contactMap[roomId]
    if (stored)
      chat.updateContact(roomId, groupUpdatePatch(stored, plan.body))
    return 'done'
  }

  /** Flips "禁止添加好友"; the switch shows what the conversation then holds. */
  async function toggleAddFriend(roomId: number): Promise<void> {
    const contact = chat.contactMap[roomId]
    if (!contact)
      return
    const next = contact.roomGroup?.addfriendFlag === isTrue.TRUE ? isTrue.FALSE : isTrue.TRUE
    try {
      const reply = await setAddFriendFlag(roomId, next, user.getTokenFn)
      if (reply.code !== ResultCode.SUCCESS) {
        if (resultMessageMap[reply.code] === undefined)
          ElMessage.error(reply.message || '操作失败')
        return
      }
      const stored = chat.contactMap[roomId]
      if (stored)
        chat.updateContact(roomId, { roomGroup: { ...stored.roomGroup, addfriendFlag: next } })
    }
    catch (error) {
      console.error('add-friend flag failed:', error)
      ElMessage.error('操作失败')
    }
  }

  return { saveField, toggleAddFriend }
}
