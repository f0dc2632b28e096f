import type { ChatContact } from '@/core/chat/types'
import { useRouter } from 'vue-router'
import { useChatStore } from '@/core/chat/store'
import { RoomType } from '@/core/constants/room'
import { isTrue } from '@/core/constants/user'
import { confirmed } from '@/core/ui/confirm'

export interface ContactAction {
  key: 'pin' | 'contact' | 'shield' | 'hide'
  label: string
  run: () => unknown
}

/** Row actions of the conversation list, shared by the context menu and the swipe buttons. */
export function useContactActions() {
  const chat = useChatStore()
  const router = useRouter()

  async function hideContact(roomId: number): Promise<void> {
    const ok = await confirmed('是否删除该聊天（非聊天记录）？', '提示', { type: 'warning', confirmButtonText: '删除', cancelButtonText: '取消' })
    if (ok)
      await chat.deleteContactRoom(roomId)
  }

  async function contactThem(contact: ChatContact): Promise<void> {
    const targetUid = contact.targetUid ?? (await chat.reloadContact(contact.roomId))?.targetUid
    if (targetUid)
      await router.push({ path: '/friend', query: { id: targetUid, dis: 1 } })
  }

  /** The actions offered for a row; `swipe` names the last one as the swipe buttons do. */
  function actionsOf(contact: ChatContact, swipe = false): ContactAction[] {
    const pinned = !!contact.pinTime
    const muted = contact.shieldStatus === isTrue.TRUE
    const actions: Array<ContactAction | false> = [
      { key: 'pin', label: pinned ? '取消置顶' : '置顶', run: () => chat.setPinContact(contact.roomId, pinned ? 0 : 1) },
      contact.type === RoomType.SELF && { key: 'contact', label: '联系TA', run: () => contactThem(contact) },
      { key: 'shield', label: muted ? '取消免打扰' : '免打扰', run: () => chat.setShieldContact(contact.roomId, muted ? 0 : 1) },
      { key: 'hide', label: swipe ? '删除' : '不显示聊天', run: () => hideContact(contact.roomId) },
    ]
    return actions.filter((action): action is ContactAction => !!action)
  }

  return { actionsOf }
}
