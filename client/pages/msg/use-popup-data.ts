import type { MaybeRefOrGetter } from 'vue'
import { useEventListener } from '@vueuse/core'
import { computed, ref, toValue, watch } from 'vue'
import { UNREAD_CONTACT_LIST_KEY } from '@/core/chat/store'

/** The fields of a stored conversation record the popup shows. */
export interface PopupContact {
  roomId: number
  name: string
  avatar: string
  text: string
  unreadCount: number
}

function parseList(raw: string | null): PopupContact[] {
  try {
    const list = JSON.parse(raw ?? '[]')
    return Array.isArray(list) ? list : []
  }
  catch (error) {
    console.warn('unread list unreadable:', error)
    return []
  }
}

const parseCount = (raw: string | null) => Number(raw) || 0

/**
 * What the main window publishes for the popup, followed across windows through storage events.
 * `pushedApplies` stands in while the stored application count is missing or 0.
 */
export function usePopupData(userId: MaybeRefOrGetter<string | undefined>, pushedApplies: () => number) {
  const applyKey = () => `applyUnReadCount_${toValue(userId) ?? ''}`
  const contacts = ref(parseList(localStorage.getItem(UNREAD_CONTACT_LIST_KEY)))
  const applyCount = ref(0)
  watch(() => toValue(userId), () => {
    applyCount.value = parseCount(localStorage.getItem(applyKey())) || pushedApplies()
  }, { immediate: true })

  useEventListener(window, 'storage', (event: StorageEvent) => {
    if (event.key === null || event.key === UNREAD_CONTACT_LIST_KEY)
      contacts.value = parseList(event.newValue)
    if (event.key === null || event.key === applyKey())
      applyCount.value = parseCount(event.newValue)
  })

  const total = computed(() => contacts.value.reduce((sum, contact) => sum + (contact.unreadCount || 0), 0) + applyCount.value)
  const hasAny = computed(() => contacts.value.length > 0 || applyCount.value > 0)

  function remove(roomId: number): void {
    contacts.value = contacts.value.filter(contact => contact.roomId !== roomId)
  }

  function clear(): void {
    contacts.value = []
  }

  return { contacts, applyCount, total, hasAny, remove, clear }
}
