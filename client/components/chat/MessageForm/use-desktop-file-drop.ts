import type { DroppedPathHost } from './dropped-paths'
import type { ChipKind } from './intake'
import type { HostEvents } from '@/desktop/commands'
import { ElMessage } from 'element-plus'
import { onBeforeUnmount, onMounted, ref } from 'vue'
import { invoke, isDesktopHost, listen } from '@/desktop/host'
import { judgeDroppedPath, readDroppedFile } from './dropped-paths'
import { AI_ROOM_REFUSAL } from './intake'

const hostFiles: DroppedPathHost = {
  exists: path => invoke('exist_file', { path }),
  stat: path => invoke('fs|stat', { path }),
  read: path => invoke('fs|read_file', { path }),
}

export interface DesktopFileDropOptions {
  /** AI rooms take no attachments: no overlay, and the intake says why. */
  isAiRoom: () => boolean
  maxSize: () => Record<ChipKind, number>
  take: (files: File[]) => void
}

/**
 * Files dragged onto the desktop window from the file manager: the host reports them by path, the
 * overlay covers the window while they hover, and each dropped path is checked and read through the
 * host before it reaches the intake.
 */
export function useDesktopFileDrop(options: DesktopFileDropOptions) {
  const hovering = ref(false)
  const stops: Array<() => void> = []
  let unmounted = false

  async function onDrop(paths: string[]): Promise<void> {
    hovering.value = false
    if (options.isAiRoom()) {
      ElMessage.warning(AI_ROOM_REFUSAL)
      return
    }
    const files: File[] = []
    for (const path of paths) {
      try {
        const verdict = await judgeDroppedPath(path, hostFiles, options.maxSize())
        if (verdict && 'warning' in verdict)
          ElMessage.warning(verdict.warning)
        else if (verdict)
          files.push(await readDroppedFile(verdict, hostFiles))
      }
      catch (error) {
        console.error('读取拖入的文件失败:', path, error)
      }
    }
    options.take(files)
  }

  onMounted(async () => {
    if (!isDesktopHost())
      return
    const handlers: { [E in 'window://drag-enter' | 'window://drag-leave' | 'window://drag-drop']: (payload: HostEvents[E]) => void } = {
      'window://drag-enter': () => hovering.value = !options.isAiRoom(),
      'window://drag-leave': () => hovering.value = false,
      'window://drag-drop': payload => void onDrop(payload.paths),
    }
    for (const [event, handler] of Object.entries(handlers)) {
      const stop = await listen(event, handler as (payload: unknown) => void)
      if (unmounted)
        stop()
      else
        stops.push(stop)
    }
  })

  onBeforeUnmount(() => {
    unmounted = true
    stops.splice(0).forEach(stop => stop())
  })

  return { hovering }
}
