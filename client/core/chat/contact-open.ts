import type { ContactOps } from './contact-ops'
import type { ChatContext } from './state'
import type { ChatContactPatch, ChatContactServer } from './types'
import type { ApiEnvelope } from '@/core/http/envelope'
import { deleteContact, getContactByUser, getContactDetail, restoreFriendContact, restoreGroupContact } from '@/core/api/chat'
import { ResultCode } from '@/core/constants/result-code'
import { closeErrorToasts } from '@/core/http/toast'
import { appRouter } from '@/core/router/current'

type Fetch = () => Promise<ApiEnvelope<ChatContactServer | null>>

/** The record, restored first when the service says the conversation was deleted (and only then). */
async function fetchOrRestore(fetch: Fetch, restore: Fetch): Promise<ChatContactServer | undefined> {
  const reply = await fetch()
  if (reply.code === ResultCode.SUCCESS && reply.data)
    return reply.data
  if (reply.code !== ResultCode.DELETE_NOEXIST_ERR)
    return undefined
  closeErrorToasts()
  const restored = await restore()
  return restored.code === ResultCode.SUCCESS && restored.data ? restored.data : undefined
}

/** Opening a conversation from another screen, and hiding one. */
export function createContactOpenOps({ state, token }: ChatContext, contacts: Pick<ContactOps, 'setContact' | 'removeContact'>) {
  async function toContactSendMsg(kind: 'userId' | 'roomId', id: string | number): Promise<boolean> {
    const record = kind === 'userId'
      ? await fetchOrRestore(() => getContactByUser(String(id), token()), () => restoreFriendContact(String(id), token()))
      : await fetchOrRestore(() => getContactDetail(Number(id), token()), () => restoreGroupContact(Number(id), token()))
    if (!record)
      return false
    await contacts.setContact(record as ChatContactPatch)
    state.isOpenContact.value = false
    await appRouter()?.push('/')
    return true
  }

  /** Hides the conversation (its history stays); the caller asks the user first. */
  async function deleteContactRoom(roomId: number): Promise<boolean> {
    const reply = await deleteContact(roomId, token())
    if (reply.code !== ResultCode.SUCCESS)
      return false
    contacts.removeContact(roomId)
    return true
  }

  return { toContactSendMsg, deleteContactRoom }
}
