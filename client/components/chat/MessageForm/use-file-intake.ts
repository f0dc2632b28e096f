import type { Ref } from 'vue'
import type { Chip } from './chips'
import type { ChipKind } from './intake'
import { ElMessage } from 'element-plus'
import { reactive } from 'vue'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { createOssFile, releaseFile } from '@/core/oss/upload'
import { openImageViewer } from '../../common/image-viewer-state'
import { createChip } from './chips'
import { insertAtCaret } from './input-dom'
import { judgeIntake } from './intake'

export interface FileIntakeOptions {
  isAiRoom: () => boolean
  robotsAsked: () => boolean
  /** the input takes nothing any more (no longer a member or friend) */
  closed: () => boolean
  maxSize: () => Record<ChipKind, number>
  /** the input's content changed */
  changed: () => void
}

/** Picked, pasted and dropped files: checked by name, type and size, then placed as chips. */
export function useFileIntake(input: Ref<HTMLElement | undefined>, options: FileIntakeOptions) {
  // Chips removed without being sent give their local copies back.
  function removeChip(element: HTMLElement, chip: Chip): void {
    element.remove()
    releaseFile(chip.handle)
    options.changed()
  }

  function openChip(chip: Chip): void {
    if (chip.kind === 'image')
      openImageViewer([chip.handle.id])
    else if (chip.kind === 'video')
      eventBus.emit(BusEvent.VIDEO_READY, { type: 'play', payload: { url: chip.handle.id } })
  }

  function chipCounts(element: HTMLElement): Record<ChipKind, number> {
    const count = (kind: ChipKind) => element.querySelectorAll(`[data-type="${kind}"]`).length
    return { image: count('image'), video: count('video'), file: count('file') }
  }

  function takeFiles(files: File[]): void {
    const element = input.value
    if (!element || !files.length || options.closed())
      return
    const verdicts = judgeIntake(files, {
      isAiRoom: options.isAiRoom(),
      robotsAsked: options.robotsAsked(),
      counts: chipCounts(element),
      maxSize: options.maxSize(),
    })
    if ('stop' in verdicts) {
      ElMessage.warning(verdicts.stop)
      return
    }
    for (const verdict of verdicts) {
      if ('warning' in verdict) {
        ElMessage.warning(verdict.warning)
        continue
      }
      const chip: Chip = { kind: verdict.kind, handle: reactive(createOssFile(verdict.file)) }
      insertAtCaret(element, createChip(chip, { remove: removeChip, open: openChip }))
    }
    options.changed()
  }

  function onPicked(event: Event): void {
    const picker = event.target as HTMLInputElement
    takeFiles(Array.from(picker.files ?? []))
    picker.value = ''
  }

  return { takeFiles, onPicked }
}
