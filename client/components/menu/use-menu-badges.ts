import { useDebounceFn } from '@vueuse/core'
import { onActivated, onDeactivated, onMounted, watch } from 'vue'
import { useRoute } from 'vue-router'
import { getApplyUnRead } from '@/core/api/friend'
import { useChatStore } from '@/core/chat/store'
import { ResultCode } from '@/core/constants/result-code'
import { isUnder } from '@/core/router/routes'
import { useUserStore } from '@/core/user/store'
import { useWsStore } from '@/realtime/store'

/**
 * The counts behind the navigation badges. The unread friend-application count is asked again on
 * mount and page-cache (de)activation, when the route enters or leaves the friend page, and when
 * application pushes arrive.
 */
export function useMenuBadges(pushDebounceMs = 0) {
  const chat = useChatStore()
  const user = useUserStore()
  const ws = useWsStore()
  const route = useRoute()

  async function refresh(): Promise<void> {
    const token = user.getTokenFn
    if (!token)
      return
    try {
      const reply = await getApplyUnRead(token)
      if (reply.code === ResultCode.SUCCESS)
        chat.applyUnReadCount = reply.data.unReadCount
    }
    catch (error) {
      console.warn('unread friend applications failed:', error)
    }
  }

  const refreshAfterPush = pushDebounceMs > 0 ? useDebounceFn(refresh, pushDebounceMs) : refresh

  onMounted(refresh)
  onActivated(refresh)
  onDeactivated(refresh)
  watch(() => isUnder(route.path, '/friend'), () => void refresh())
  watch(() => ws.wsMsgList.applyMsg.length, () => void refreshAfterPush())

  /** The count shown on a menu entry's badge; 0 hides it. */
  function badgeOf(path: string): number {
    if (path === '/')
      return chat.unReadCount
    return path === '/friend' ? chat.applyUnReadCount : 0
  }

  return { badgeOf }
}
