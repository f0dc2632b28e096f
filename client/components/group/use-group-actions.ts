import type { GroupMember } from '@/core/api/group'
import { ElMessage } from 'element-plus'
import { addAdmin, exitGroup, kickMember, revokeAdmin } from '@/core/api/group'
import { useChatStore } from '@/core/chat/store'
import { ResultCode, resultMessageMap } from '@/core/constants/result-code'
import { ChatRoomRoleEnum } from '@/core/constants/room'
import { useGroupStore } from '@/core/group/store'
import { confirmed } from '@/core/ui/confirm'
import { useUserStore } from '@/core/user/store'

/** Shows what the HTTP client did not already show for a failed answer. */
function reportFailure(reply: { code: number, message?: string }): void {
  if (resultMessageMap[reply.code] === undefined)
    ElMessage.error(reply.message || '操作失败，请稍后再试！')
}

/** Group actions that ask first; lists change only after the service agreed. */
export function useGroupActions() {
  const user = useUserStore()
  const chat = useChatStore()
  const group = useGroupStore()
  const token = () => user.getTokenFn

  /** Leaves, or for the owner dissolves; true when done. */
  async function exitGroupConfirm(roomId: number, isOwner: boolean): Promise<boolean> {
    const ok = await confirmed(isOwner ? '是否解散该群聊？' : '是否退出该群聊？', '提示', {
      confirmButtonText: isOwner ? '解散' : '退出',
      cancelButtonText: '取消',
      type: 'warning',
    })
    if (!ok)
      return false
    const reply = await exitGroup(roomId, token())
    if (reply.code !== ResultCode.SUCCESS)
      return false
    ElMessage.success(isOwner ? '群聊已解散！' : '退出群聊成功！')
    group.groupManager.remove(item => item.roomId === roomId)
    return true
  }

  async function setAdmin(roomId: number, member: GroupMember, make: boolean): Promise<void> {
    if (!await confirmed(`是否将该用户${make ? '设为' : '取消'}管理员？`, '提示', { confirmButtonText: '确定', cancelButtonText: '取消' }))
      return
    try {
      const reply = make ? await addAdmin(roomId, member.userId, token()) : await revokeAdmin(roomId, member.userId, token())
      if (reply.code !== ResultCode.SUCCESS) {
        reportFailure(reply)
        return
      }
      ElMessage.success('操作成功！')
      group.setMemberRole(roomId, member.userId, make ? ChatRoomRoleEnum.ADMIN : ChatRoomRoleEnum.MEMBER)
    }
    catch (error) {
      console.error('admin change failed:', error)
      ElMessage.error('操作失败，请稍后再试！')
    }
  }

  async function kick(roomId: number, member: GroupMember): Promise<void> {
    if (!await confirmed('是否将该用户踢出群聊？', '提示', { confirmButtonText: '踢出', cancelButtonText: '取消', type: 'warning' }))
      return
    const reply = await kickMember(roomId, member.userId, token())
    if (reply.code !== ResultCode.SUCCESS)
      return
    ElMessage.success('踢出成功！')
    group.onMemberListRequest({ type: 'remove', roomId, userId: member.userId })
  }

  /** Opens the invite dialog when the user may invite into the room. */
  async function openInvite(roomId: number): Promise<void> {
    if (!await chat.canInviteMember(roomId)) {
      ElMessage.warning('您暂无邀请成员权限')
      return
    }
    group.openInviteForm(roomId)
  }

  return { exitGroupConfirm, setAdmin, kick, openInvite }
}
