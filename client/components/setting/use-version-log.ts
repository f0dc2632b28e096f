import type { VersionNotice } from '@/core/api/version'
import { computed, ref } from 'vue'
import { getVersionPage } from '@/core/api/version-log'
import { ResultCode } from '@/core/constants/result-code'
import { useUserStore } from '@/core/user/store'

export const VERSION_PAGE_SIZE = 10

/** The release log, newest first, one page of ten at a time. */
export function useVersionLog() {
  const records = ref<VersionNotice[]>([])
  const current = ref(0)
  const pages = ref(0)
  const loaded = ref(false)
  const loading = ref(false)
  // A failed page is not asked again until the log is reloaded.
  const failed = ref(false)
  const isLast = computed(() => loaded.value && current.value >= pages.value)

  async function loadNext(): Promise<void> {
    if (loading.value || isLast.value || failed.value)
      return
    loading.value = true
    try {
      const reply = await getVersionPage(current.value + 1, VERSION_PAGE_SIZE, { timeSortKey: 'create', timeSort: 'desc' }, useUserStore().getTokenFn)
      if (reply.code !== ResultCode.SUCCESS) {
        failed.value = true
        return
      }
      records.value.push(...reply.data.records)
      current.value = reply.data.current
      pages.value = reply.data.pages
      loaded.value = true
    }
    catch (error) {
      failed.value = true
      console.error('version log unavailable:', error)
    }
    finally {
      loading.value = false
    }
  }

  function reload(): void {
    records.value = []
    current.value = 0
    pages.value = 0
    loaded.value = false
    failed.value = false
  }

  return { records, loaded, loading, isLast, loadNext, reload }
}
