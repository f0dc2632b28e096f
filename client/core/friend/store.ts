import type { FriendItem } from '../api/friend'
import type { GroupListItem } from '../api/group'
import type { ChatContactServer } from '../chat/types'
import { defineStore } from 'pinia'
import { computed, reactive, ref } from 'vue'
import { getContactByUser } from '../api/chat'
import { deleteFriend, getFriendPage } from '../api/friend'
import { eventBus } from '../bus/event-bus'
import { useChatStore } from '../chat/store'
import { BusEvent } from '../constants/bus-event'
import { FriendOptType } from '../constants/friend'
import { ResultCode } from '../constants/result-code'
import { closeErrorToasts } from '../http/toast'
import { usePersisted } from '../storage/persisted'
import { onSignOutReset } from '../user/sign-out-resets'
import { useUserStore } from '../user/store'
import { createCursorList } from './cursor-list'
import { forgetWord, rememberWord } from './search-history'

export const FRIEND_PAGE_SIZE = 10
export const SEARCH_HISTORY_KEY = 'lumivale_chat_friend_user'

/** What the friend page's right column shows. */
export interface FriendOpt {
  type: FriendOptType
  data: { id?: string, roomId?: number, [field: string]: unknown }
}

export interface FriendControl { type: 'delete' | 'add', payload: { userId: string } }

/** The friend page: which panel is open, the friend list, the application dialog and search words. */
export const useFriendStore = defineStore('friend', () => {
  const user = useUserStore()
  const chat = useChatStore()
  const token = () => user.getTokenFn
  const theFriendOpt = ref<FriendOpt>({ type: FriendOptType.Empty, data: {} })
  const friendManager = createCursorList<FriendItem>(query => getFriendPage(query, token()), FRIEND_PAGE_SIZE)
  const applyDialog = reactive({ show: false, userId: '' })
  const searchHistory = usePersisted<string[]>(SEARCH_HISTORY_KEY, [])

  const showTheFriendPanel = computed({
    get: () => theFriendOpt.value.type !== FriendOptType.Empty,
    set: (show: boolean) => {
      if (!show)
        theFriendOpt.value = { type: FriendOptType.Empty, data: {} }
    },
  })

  function setTheFriendOpt(type: FriendOptType, data: FriendOpt['data'] = {}): void {
    theFriendOpt.value = { type, data }
  }

  function openUser(userId: string): void {
    setTheFriendOpt(FriendOptType.User, { id: String(userId) })
  }

  function openGroup(group: Pick<GroupListItem, 'roomId'> & Partial<GroupListItem>): void {
    setTheFriendOpt(FriendOptType.Group, { ...group })
  }

  function openApplyDialog(userId: string): void {
    Object.assign(applyDialog, { show: true, userId: String(userId) })
  }

  function rememberSearch(word: string): void {
    searchHistory.value = rememberWord(searchHistory.value, word)
  }

  function forgetSearch(word: string): void {
    searchHistory.value = forgetWord(searchHistory.value, word)
  }

  function onFriendControl({ type, payload }: FriendControl): void {
    if (type === 'delete')
      friendManager.remove(item => String(item.userId) === String(payload.userId))
    else
      void friendManager.reload()
  }

  /**
   * Ends a friendship. The private conversation is looked up first: it is removed from the list only
   * when found, and only then is the result (1) reported to the caller for its success message.
   */
  async function deleteFriendById(userId: string): Promise<number | undefined> {
    let contact: ChatContactServer | null = null
    try {
      const found = await getContactByUser(userId, token())
      contact = found.code === ResultCode.SUCCESS ? found.data : null
    }
    catch (error) {
      console.warn('private conversation lookup failed:', error)
    }
    const reply = await deleteFriend(userId, token())
    if (reply.code !== ResultCode.SUCCESS)
      return undefined
    eventBus.emit(BusEvent.FRIEND_CONTROLLER, { type: 'delete', payload: { userId } } satisfies FriendControl)
    if (!contact) {
      closeErrorToasts()
      return undefined
    }
    chat.removeContact(contact.roomId)
    return reply.data
  }

  function reset(): void {
    theFriendOpt.value = { type: FriendOptType.Empty, data: {} }
    friendManager.reset()
    Object.assign(applyDialog, { show: false, userId: '' })
  }

  return {
    theFriendOpt,
    showTheFriendPanel,
    setTheFriendOpt,
    openUser,
    openGroup,
    friendManager,
    applyDialog,
    openApplyDialog,
    searchHistory,
    rememberSearch,
    forgetSearch,
    onFriendControl,
    deleteFriendById,
    reset,
  }
})

onSignOutReset(() => useFriendStore().reset())
