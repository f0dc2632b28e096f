import type { Ref } from 'vue'
import type { GroupDetail } from '@/core/api/group'
import { ref, watch } from 'vue'
import { getGroupDetail } from '@/core/api/group'
import { ResultCode } from '@/core/constants/result-code'
import { useUserStore } from '@/core/user/store'

/** The group record of the room shown; a late answer for a room no longer shown is dropped. */
export function useGroupDetail(roomId: Ref<number>) {
  const user = useUserStore()
  const detail = ref<GroupDetail>()
  const loading = ref(false)

  async function load(id: number): Promise<void> {
    detail.value = undefined
    loading.value = true
    try {
      const reply = await getGroupDetail(id, user.getTokenFn)
      if (id === roomId.value && reply.code === ResultCode.SUCCESS)
        detail.value = reply.data
    }
    catch (error) {
      console.error('group detail failed:', error)
    }
    finally {
      if (id === roomId.value)
        loading.value = false
    }
  }

  watch(roomId, id => void load(id), { immediate: true })
  return { detail, loading }
}
