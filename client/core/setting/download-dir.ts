import type { Ref } from 'vue'
import type { AppPlatform } from './platform-state'
import { ElMessage } from 'element-plus'
import { invoke } from '@/desktop/host'
import { normalizePath } from './host-files'
import 'element-plus/es/components/message/style/css'

export interface DirStats {
  total_size: number
  file_count: number
  dir_count: number
}

/**
 * Takes a chosen folder as the download directory: on the web the application-data path, on the
 * desktop what the caller's folder picker answered (nothing when the user cancelled).
 */
export async function changeDownloadDir(dir: Ref<string>, platform: AppPlatform, pickFolder: () => Promise<string | null>): Promise<boolean> {
  if (platform === 'web')
    return false
  try {
    const chosen = await pickFolder()
    if (!chosen)
      return false
    const path = normalizePath(chosen, platform)
    if (!await invoke('exist_file', { path })) {
      ElMessage.error('选择路径不存在，请重新选择！')
      return false
    }
    dir.value = path
    ElMessage.success('下载路径已更改！')
    return true
  }
  catch (error) {
    console.error('download directory change failed:', error)
    return false
  }
}

/** Files, folders and bytes below the directory, as the host counts them. */
export function scanDirStats(path: string): Promise<DirStats> {
  return invoke('scan_dir_stats', { path })
}

export function directoryExists(path: string): Promise<boolean> {
  return invoke('exist_file', { path })
}

/** Creates the directory with every missing parent, as `mkdir_file` makes one level at a time. */
export async function createDirectory(path: string, platform: AppPlatform): Promise<boolean> {
  const separator = platform === 'windows' ? '\\' : '/'
  const parts = normalizePath(path, platform).split(separator)
  let current = ''
  for (const [index, part] of parts.entries()) {
    current = index === 0 ? part : `${current}${separator}${part}`
    if (!part || await invoke('exist_file', { path: current || separator }))
      continue
    if (!await invoke('mkdir_file', { path: current }))
      return false
  }
  return true
}

export async function openDirectory(path: string): Promise<void> {
  await invoke('opener|open_path', { path })
}
