import type { Ref } from 'vue'
import { ElMessage } from 'element-plus'
import { nextTick } from 'vue'

/** The target lands this far below the top of the view. */
export const REPLY_OFFSET_PX = 10
export const REPLY_HIGHLIGHT_MS = 2000
export const REPLY_RETRY_MS = 120
// A message cached but not yet drawn gets this many looks before the jump gives up.
const DRAW_LOOKS = 10
const HIGHLIGHT_CLASS = 'reply-shaing'

const wait = (ms: number) => new Promise(resolve => setTimeout(resolve, ms))

interface ReplyJumpOptions {
  list: Ref<HTMLElement | undefined>
  roomId: () => number | undefined
  /** Loads older pages until the message is cached, or the room has none left. */
  locate: (roomId: number, msgId: number | string) => Promise<'found' | 'missing'>
}

/** Jumps to a replied message, loading older pages as needed; a message that cannot be found is said so. */
export function useReplyJump({ list, roomId, locate }: ReplyJumpOptions) {
  let jumpId = 0

  function drawn(msgId: number | string): HTMLElement | null {
    return list.value?.querySelector<HTMLElement>(`[id="chat-msg-${CSS.escape(String(msgId))}"]`) ?? null
  }

  async function lookFor(msgId: number | string, looks: number, current: () => boolean): Promise<HTMLElement | null> {
    for (let look = 0; look < looks && current(); look++) {
      await nextTick()
      const element = drawn(msgId)
      if (element)
        return element
      await wait(REPLY_RETRY_MS)
    }
    return null
  }

  function highlight(element: HTMLElement, animate: boolean): void {
    const view = list.value
    if (!view || element.classList.contains(HIGHLIGHT_CLASS))
      return
    const top = view.scrollTop + element.getBoundingClientRect().top - view.getBoundingClientRect().top - REPLY_OFFSET_PX
    view.scrollTo({ top, behavior: animate ? 'smooth' : 'auto' })
    element.classList.add(HIGHLIGHT_CLASS)
    setTimeout(() => element.classList.remove(HIGHLIGHT_CLASS), REPLY_HIGHLIGHT_MS)
  }

  function cancel(): void {
    jumpId++
  }

  async function jump(msgId: number | string, animate = true): Promise<void> {
    const id = ++jumpId
    const room = roomId()
    const current = () => id === jumpId && roomId() === room
    if (room === undefined)
      return
    let element = await lookFor(msgId, 2, current)
    if (!element && current()) {
      const found = await locate(room, msgId)
      if (!current())
        return
      if (found === 'missing') {
        ElMessage.warning('未找到该消息')
        return
      }
      element = await lookFor(msgId, DRAW_LOOKS, current)
    }
    if (element && current())
      highlight(element, animate)
  }

  return { jump, cancel }
}
