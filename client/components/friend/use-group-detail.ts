import type { Ref } from 'vue'
import type { GroupDetail } from '@/core/api/group'
import { ref, watch } from 'vue'
import { getGroupDetail } from '@/core/api/group'
import { ResultCode } from '@/core/constants/result-code'
import { useGroupStore } from '@/core/group/store'
import { useUserStore } from '@/core/user/store'

/**
 * The group record of the room shown; a late answer for a room no longer shown, or one overtaken by a
 * later load, is dropped. A pushed change of the group loads it again in place, without placeholders.
 */
export function useGroupDetail(roomId: Ref<number>) {
  const user = useUserStore()
  const group = useGroupStore()
  const detail = ref<GroupDetail>()
  const loading = ref(false)
  let latest = 0

  async function load(id: number, quietly = false): Promise<void> {
    const asked = ++latest
    if (!quietly) {
      detail.value = undefined
      loading.value = true
    }
    try {
      const reply = await getGroupDetail(id, user.getTokenFn)
      if (asked === latest && id === roomId.value && reply.code === ResultCode.SUCCESS)
        detail.value = reply.data
    }
    catch (error) {
      console.error('group detail failed:', error)
    }
    finally {
      if (asked === latest)
        loading.value = false
    }
  }

  watch(roomId, id => void load(id), { immediate: true })
  watch(() => group.revisionOf(roomId.value), () => void load(roomId.value, true))
  return { detail, loading }
}
