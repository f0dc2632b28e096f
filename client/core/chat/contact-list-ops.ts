import type { ContactOps } from './contact-ops'
import type { ChatContext } from './state'
import type { ChatContactPatch, ContactPageInfo } from './types'
import { reactive, ref } from 'vue'
import { getContactPage } from '@/core/api/chat'
import { ResultCode } from '@/core/constants/result-code'

export const CONTACT_PAGE_SIZE = 20

function firstPageInfo(): ContactPageInfo {
  return { cursor: undefined, isLast: false, size: CONTACT_PAGE_SIZE }
}

/** Paging of the conversation list and its re-synchronisation after a reconnect. */
export function createContactListOps({ state, token }: ChatContext, contacts: Pick<ContactOps, 'refreshContact'>) {
  const contactPage = reactive(firstPageInfo())
  const isContactLoading = ref(false)
  const isContactSyncing = ref(false)

  function mergeAll(list: ChatContactPatch[]): void {
    for (const record of list)
      contacts.refreshContact(record)
  }

  /** The next page, or the first one again with `restart`. */
  async function loadContactPage(restart = false): Promise<void> {
    if (isContactLoading.value)
      return
    if (restart)
      Object.assign(contactPage, firstPageInfo())
    else if (contactPage.isLast)
      return
    isContactLoading.value = true
    try {
      const reply = await getContactPage({ pageSize: contactPage.size, cursor: contactPage.cursor }, token())
      if (reply.code !== ResultCode.SUCCESS)
        throw new Error(reply.message)
      mergeAll(reply.data.list as ChatContactPatch[])
      contactPage.isLast = reply.data.isLast
      contactPage.cursor = reply.data.cursor || undefined
    }
    catch (error) {
      console.error('加载会话列表失败', error)
    }
    finally {
      isContactLoading.value = false
    }
  }

  /**
   * After a reconnect: the newest records again, at least a full first page (the listed count may
   * be 0). Records missing from the reply stay.
   */
  async function syncContacts(lagMs: number): Promise<void> {
    if (isContactSyncing.value || isContactLoading.value)
      return
    console.warn(`会话同步，时延：${lagMs}ms`)
    isContactSyncing.value = true
    try {
      const pageSize = Math.max(CONTACT_PAGE_SIZE, Object.keys(state.contactMap).length)
      const reply = await getContactPage({ pageSize }, token())
      if (reply.code === ResultCode.SUCCESS)
        mergeAll(reply.data.list as ChatContactPatch[])
    }
    catch (error) {
      console.error('会话同步失败', error)
    }
    finally {
      isContactSyncing.value = false
    }
  }

  function resetContactPage(): void {
    Object.assign(contactPage, firstPageInfo())
  }

  return { contactPage, isContactLoading, isContactSyncing, loadContactPage, syncContacts, resetContactPage }
}
