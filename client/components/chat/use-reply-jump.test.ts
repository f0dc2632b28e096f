import { ElMessage } from 'element-plus'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { ref } from 'vue'
import { REPLY_HIGHLIGHT_MS, useReplyJump } from './use-reply-jump'

vi.mock('element-plus', () => ({ ElMessage: { warning: vi.fn() } }))

function message(id: number): HTMLElement {
  const element = document.createElement('div')
  element.id = `chat-msg-${id}`
  return element
}

describe('reply jump', () => {
  let view: HTMLElement
  let room: number | undefined

  beforeEach(() => {
    vi.useFakeTimers()
    vi.mocked(ElMessage.warning).mockClear()
    view = document.createElement('div')
    view.scrollTo = vi.fn() as typeof view.scrollTo
    room = 1
  })

  afterEach(() => vi.useRealTimers())

  function jumper(locate: (roomId: number, msgId: number | string) => Promise<'found' | 'missing'>) {
    return useReplyJump({ list: ref(view), roomId: () => room, locate })
  }

  it('highlights a drawn message for a while without loading anything', async () => {
    const target = message(7)
    view.append(target)
    const locate = vi.fn()
    const done = jumper(locate).jump(7)
    await vi.advanceTimersByTimeAsync(0)
    await done
    expect(view.scrollTo).toHaveBeenCalledWith({ top: -10, behavior: 'smooth' })
    expect(target.classList.contains('reply-shaing')).toBe(true)
    expect(locate).not.toHaveBeenCalled()
    await vi.advanceTimersByTimeAsync(REPLY_HIGHLIGHT_MS)
    expect(target.classList.contains('reply-shaing')).toBe(false)
  })

  it('loads older pages until the message is drawn', async () => {
    const target = message(3)
    const locate = vi.fn(async () => {
      view.append(target)
      return 'found' as const
    })
    const done = jumper(locate).jump(3, false)
    await vi.runAllTimersAsync()
    await done
    expect(locate).toHaveBeenCalledWith(1, 3)
    expect(view.scrollTo).toHaveBeenCalledWith({ top: -10, behavior: 'auto' })
  })

  it('says the message was not found when the room has no older pages', async () => {
    const done = jumper(async () => 'missing').jump(3)
    await vi.runAllTimersAsync()
    await done
    expect(ElMessage.warning).toHaveBeenCalledWith('未找到该消息')
    expect(view.scrollTo).not.toHaveBeenCalled()
  })

  it.each([
    ['the room changes', () => (room = 2)],
    ['the jump is cancelled', (jump: ReturnType<typeof jumper>) => jump.cancel()],
  ])('stops quietly when %s while it searches', async (_, interrupt) => {
    let interrupted = false
    const jump: ReturnType<typeof jumper> = jumper(async () => {
      if (!interrupted) {
        interrupted = true
        interrupt(jump)
      }
      view.append(message(3))
      return 'missing'
    })
    const done = jump.jump(3)
    await vi.runAllTimersAsync()
    await done
    expect(ElMessage.warning).not.toHaveBeenCalledWith('未找到该消息')
    expect(view.querySelector('#chat-msg-3')?.classList.contains('reply-shaing')).toBe(false)
  })
})
