import { ElMessage } from 'element-plus'
import { checkFriends } from '@/core/api/friend'
import { eventBus } from '@/core/bus/event-bus'
import { useChatStore } from '@/core/chat/store'
import { BusEvent } from '@/core/constants/bus-event'
import { ResultCode, resultMessageMap } from '@/core/constants/result-code'
import { useFriendStore } from '@/core/friend/store'
import { useSettingStore } from '@/core/setting/store'
import { confirmed } from '@/core/ui/confirm'
import { useUserStore } from '@/core/user/store'

/** The profile address others can open. */
export function profileUrl(userId: string): string {
  return `${window.location.origin}/user/${userId}`
}

/** Copies the text; the caller shows success only when this says so. */
export async function copyText(text: string): Promise<boolean> {
  try {
    await navigator.clipboard.writeText(text)
    return true
  }
  catch (error) {
    console.warn('copy failed:', error)
    return false
  }
}

/** Friend actions shared by the user panel, the profile page and member menus. */
export function useFriendActions() {
  const user = useUserStore()
  const chat = useChatStore()
  const friend = useFriendStore()
  const setting = useSettingStore()

  async function isFriend(userId: string): Promise<boolean> {
    const reply = await checkFriends([String(userId)], user.getTokenFn)
    return reply.code === ResultCode.SUCCESS && reply.data.checkedList.some(entry => String(entry.uid) === String(userId) && entry.isFriend === 1)
  }

  /** Asks, then ends the friendship; true when the caller should close its panel. */
  async function deleteFriendConfirm(userId: string): Promise<boolean> {
    if (!await confirmed('是否删除该好友，对应聊天会话也会被删除？', '删除提示', { confirmButtonText: '删除', cancelButtonText: '取消', type: 'warning' }))
      return false
    const result = await friend.deleteFriendById(String(userId))
    if (result !== 1)
      return false
    ElMessage.success('删除好友成功！')
    return true
  }

  async function sendMessage(userId: string): Promise<void> {
    if (await chat.toContactSendMsg('userId', String(userId)) && setting.isMobileSize)
      friend.showTheFriendPanel = false
  }

  /** "添加好友" from a member menu: known friends are told so, others get the application dialog. */
  async function applyFromMember(userId: string): Promise<void> {
    try {
      const reply = await checkFriends([String(userId)], user.getTokenFn)
      if (reply.code !== ResultCode.SUCCESS) {
        // Known codes were already shown by the HTTP client.
        if (resultMessageMap[reply.code] === undefined)
          ElMessage.error(reply.message || '申请失败，请稍后再试！')
        return
      }
      if (reply.data.checkedList.some(entry => entry.isFriend === 1)) {
        ElMessage.warning('申请失败，和对方已是好友！')
        return
      }
      eventBus.emit(BusEvent.FRIEND_APPLY_DIALOG, { show: true, userId: String(userId) })
    }
    catch (error) {
      console.error('friend check failed:', error)
      ElMessage.error('操作失败，请稍后再试！')
    }
  }

  return { isFriend, deleteFriendConfirm, sendMessage, applyFromMember }
}
