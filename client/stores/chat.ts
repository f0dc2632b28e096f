import { defineStore } from 'pinia'
import { ref } from 'vue'
import { usePersistedPerUser } from '@/core/storage/persisted'
import { onSignOutReset } from '@/core/user/sign-out-resets'
import { useUserStore } from '@/core/user/store'

/** Conversations and their messages; grows with the chat screens. */
export const useChatStore = defineStore('chat', () => {
  const user = useUserStore()

  /** Whether the user can see the messages: new messages are read at once and not announced while true. */
  const isVisible = ref(false)
  /** Narrow layout: the conversation list shows while true, the open conversation otherwise. */
  const isOpenContact = ref(true)
  /** Unhandled friend applications; the message popup window reads the same key. */
  const applyUnReadCount = usePersistedPerUser(userId => `applyUnReadCount_${userId}`, () => user.userId, 0)

  function resetStore(): void {
    isVisible.value = false
    isOpenContact.value = true
    applyUnReadCount.value = 0
  }

  return { isVisible, isOpenContact, applyUnReadCount, resetStore }
})

onSignOutReset(() => useChatStore().resetStore())
