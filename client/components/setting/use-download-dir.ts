import { ElMessage } from 'element-plus'
import { computed } from 'vue'
import { createDirectory, directoryExists, openDirectory } from '@/core/setting/download-dir'
import { useSettingStore } from '@/core/setting/store'
import { confirmed } from '@/core/ui/confirm'
import { invoke } from '@/desktop/host'
import 'element-plus/es/components/message/style/css'

const SHOWN_ENDS = 12

/** The first and last twelve characters of a long path. */
export function shortPath(path: string): string {
  return path.length > SHOWN_ENDS * 2 + 3 ? `${path.slice(0, SHOWN_ENDS)}...${path.slice(-SHOWN_ENDS)}` : path
}

/** The download directory: choosing, copying and opening it (creating it first when the user agrees). */
export function useDownloadDir() {
  const setting = useSettingStore()
  const dir = computed(() => setting.appDataDownloadDirUrl)

  async function change(): Promise<boolean> {
    return setting.changeDownloadDir(async () => {
      const chosen = await invoke('dialog|open', { directory: true, defaultPath: dir.value || undefined, title: '选择下载目录' })
      return Array.isArray(chosen) ? chosen[0] ?? null : chosen
    })
  }

  async function copy(): Promise<void> {
    try {
      await invoke('clipboard-manager|write_text', { text: dir.value })
      ElMessage.success('已复制下载目录')
    }
    catch (error) {
      console.error('copying the download directory failed:', error)
    }
  }

  async function open(): Promise<void> {
    const path = dir.value
    if (!path)
      return
    try {
      if (!await directoryExists(path)) {
        const create = await confirmed('下载目录不存在，是否创建？', '提示', { confirmButtonText: '创建', cancelButtonText: '取消', type: 'warning' })
        if (!create || !await createDirectory(path, setting.appPlatform))
          return
      }
      await openDirectory(path)
    }
    catch (error) {
      console.error('opening the download directory failed:', error)
    }
  }

  return { dir, change, copy, open }
}
