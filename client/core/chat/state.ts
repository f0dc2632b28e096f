import type { ChatContact, ChatMessage } from './types'
import { computed, reactive, ref } from 'vue'
import { RoomType } from '@/core/constants/room'
import { mergeContact } from './contact-merge'
import { filterContacts, isCountedUnread, sortContacts, sumUnread } from './contact-order'

/** The chat store's state and what is derived from it; shared by its operation modules. */
export function createChatState() {
  const contactMap = reactive<Record<number, ChatContact>>({})
  const theRoomId = ref<number>()
  const searchKeyWords = ref('')
  const isOpenContact = ref(true)
  const isVisible = ref(false)
  const shouldAutoScroll = ref(true)
  const isScrollBottom = ref(true)
  const recallMsgMap = reactive<Record<number, ChatMessage>>({})

  const theContact = computed<ChatContact>(() =>
    (theRoomId.value !== undefined && contactMap[theRoomId.value]) || mergeContact(undefined, { roomId: 0 }))
  const isAIRoom = computed(() => theContact.value.type === RoomType.AI_CHAT)
  const isGroupRoom = computed(() => theContact.value.type === RoomType.GROUP)
  const isFriendRoom = computed(() => theContact.value.type === RoomType.SELF)

  const sortedContacts = computed(() => sortContacts(Object.values(contactMap)))
  const getContactList = computed(() => filterContacts(sortedContacts.value, searchKeyWords.value))
  const unReadContactList = computed(() => sortedContacts.value.filter(isCountedUnread))
  const unReadCount = computed(() => sumUnread(unReadContactList.value))

  return {
    contactMap,
    theRoomId,
    searchKeyWords,
    isOpenContact,
    isVisible,
    shouldAutoScroll,
    isScrollBottom,
    recallMsgMap,
    theContact,
    isAIRoom,
    isGroupRoom,
    isFriendRoom,
    getContactList,
    unReadContactList,
    unReadCount,
  }
}

export type ChatState = ReturnType<typeof createChatState>

/** What the operation modules need besides the state. */
export interface ChatContext {
  state: ChatState
  token: () => string
  userId: () => string
}
