import type { StorageQuota, StorageUsage } from '@/core/setting/storage-usage'
import { ElMessage } from 'element-plus'
import { computed, reactive, ref } from 'vue'
import {
  cacheUsage,
  clearCaches,
  clearIndexedDb,
  clearWebStorage,
  indexedDbUsage,
  storageQuota,
  webStorageUsage,
} from '@/core/setting/storage-usage'
import { confirmed } from '@/core/ui/confirm'
import { useUserStore } from '@/core/user/store'
import 'element-plus/es/components/message/style/css'

export type StorageKind = 'local' | 'session' | 'indexedDb' | 'cache'

interface KindText {
  label: string
  /** What clearing it loses, asked before clearing. */
  warning: (count: number) => string
  done: (count: number) => string
  failed: string
}

export const storageKinds: Readonly<Record<StorageKind, KindText>> = {
  local: {
    label: 'localStorage',
    warning: count => `将清理 ${count} 个 localStorage 项目：登录状态、全部设置、快捷键与本地缓存的会话都会丢失，并会退出登录。是否继续？`,
    done: count => `已清理 ${count} 个 localStorage 项目`,
    failed: '清理 localStorage 失败',
  },
  session: {
    label: 'sessionStorage',
    warning: count => `将清理 ${count} 个 sessionStorage 项目：当前窗口的临时状态会丢失。是否继续？`,
    done: count => `已清理 ${count} 个 sessionStorage 项目`,
    failed: '清理 sessionStorage 失败',
  },
  indexedDb: {
    label: 'IndexedDB',
    warning: count => `将删除 ${count} 个 IndexedDB 数据库：其中离线保存的数据会丢失，且无法恢复。是否继续？`,
    done: count => `已清理 ${count} 个 IndexedDB 数据库`,
    failed: '清理 IndexedDB 失败',
  },
  cache: {
    label: '缓存',
    warning: count => `将删除 ${count} 个缓存：缓存的资源会在下次使用时重新下载。是否继续？`,
    done: count => `已清理 ${count} 个缓存`,
    failed: '清理缓存失败',
  },
}

const empty = (): StorageUsage => ({ size: 0, count: 0 })

/** Sizes of the four browser stores and the quota, and their clearing after the user agreed. */
export function useStorageAnalysis() {
  const usage = reactive<Record<StorageKind, StorageUsage>>({ local: empty(), session: empty(), indexedDb: empty(), cache: empty() })
  const quota = ref<StorageQuota>({ usage: 0, quota: 0 })
  const loading = ref(false)
  const total = computed(() => Object.values(usage).reduce((sum, kind) => sum + kind.size, 0))

  async function measure(): Promise<void> {
    loading.value = true
    try {
      usage.local = webStorageUsage(localStorage)
      usage.session = webStorageUsage(sessionStorage)
      usage.cache = await cacheUsage().catch(() => empty())
      quota.value = await storageQuota().catch(() => ({ usage: 0, quota: 0 }))
      // The estimate counts every store of the origin; what the others do not explain is the database.
      usage.indexedDb = await indexedDbUsage(quota.value.usage, usage.local.size + usage.session.size + usage.cache.size)
    }
    finally {
      loading.value = false
    }
  }

  /** Clearing local storage signs out: this window forgets its stored values as the other windows do. */
  async function clearLocal(): Promise<number> {
    const user = useUserStore()
    const token = user.token
    const count = clearWebStorage(localStorage)
    window.dispatchEvent(new StorageEvent('storage', { key: null, storageArea: localStorage }))
    void user.callbackUserExit(token)
    return count
  }

  const clearers: Record<StorageKind, () => Promise<number>> = {
    local: clearLocal,
    session: async () => clearWebStorage(sessionStorage),
    indexedDb: clearIndexedDb,
    cache: clearCaches,
  }

  async function clear(kind: StorageKind): Promise<void> {
    const text = storageKinds[kind]
    const count = usage[kind].count
    if (!await confirmed(text.warning(count), `清理 ${text.label}`, { type: 'warning' }))
      return
    try {
      const cleared = await clearers[kind]()
      ElMessage.success(text.done(kind === 'local' || kind === 'session' ? count : cleared))
    }
    catch (error) {
      console.error(text.failed, error)
      ElMessage.error(text.failed)
    }
    if (kind !== 'local')
      await measure()
  }

  return { usage, quota, loading, total, measure, clear }
}
