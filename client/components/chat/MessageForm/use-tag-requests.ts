import type { Ref } from 'vue'
import type { TagTarget } from './input-dom'
import { ElMessage } from 'element-plus'
import { onBeforeUnmount, onMounted } from 'vue'
import { eventBus } from '@/core/bus/event-bus'
import { InputTag } from '@/core/chat/text-part'
import { BusEvent } from '@/core/constants/bus-event'
import { createMentionTag, createRobotTag, insertAtCaret } from './input-dom'

export interface TagRequestOptions {
  mentionOptions: () => TagTarget[]
  robotOptions: () => TagTarget[]
  mentioned: () => TagTarget[]
  taggedRobots: () => TagTarget[]
  robotsAsked: () => boolean
  robotAvatarUrl: (robot: TagTarget) => string
  focusEnd: () => void
  changed: () => void
}

// The message menu asks without a type; other callers say "add" or "remove".
interface UserRequest { type?: 'add' | 'remove', payload?: string, uid?: string }

/** Mentions and robot asks requested from elsewhere (avatars, the message menu, the robot list). */
export function useTagRequests(input: Ref<HTMLElement | undefined>, options: TagRequestOptions) {
  function addMention(userId: string): void {
    if (options.robotsAsked()) {
      ElMessage.warning('当前使用AI机器人无法@其他人')
      return
    }
    const option = options.mentionOptions().find(candidate => candidate.userId === userId)
    if (!option) {
      ElMessage.warning('该用户不可艾特！')
      return
    }
    if (options.mentioned().some(tag => tag.userId === userId) || !input.value)
      return
    options.focusEnd()
    insertAtCaret(input.value, createMentionTag(option))
    options.changed()
  }

  function removeMention(userId: string): void {
    input.value?.querySelectorAll(`.${InputTag.mention}`).forEach((tag) => {
      if (tag.getAttribute('data-uid') === userId)
        tag.remove()
    })
    options.changed()
  }

  function addRobot(userId: string): void {
    const option = options.robotOptions().find(candidate => candidate.userId === userId)
    if (!option || options.taggedRobots().some(tag => tag.userId === userId) || !input.value)
      return
    options.focusEnd()
    insertAtCaret(input.value, createRobotTag(option, options.robotAvatarUrl(option)))
    options.changed()
  }

  function onAtUser(event: unknown): void {
    const request = event as UserRequest
    const userId = String(request.payload ?? request.uid ?? '')
    if (request.type === 'remove')
      removeMention(userId)
    else
      addMention(userId)
  }

  function onAskRobot(event: unknown): void {
    const request = event as UserRequest
    if ((request.type ?? 'add') === 'add')
      addRobot(String(request.payload ?? request.uid ?? ''))
  }

  onMounted(() => {
    eventBus.on(BusEvent.CHAT_AT_USER, onAtUser)
    eventBus.on(BusEvent.CAHT_ASK_AI_ROBOT, onAskRobot)
  })
  onBeforeUnmount(() => {
    eventBus.off(BusEvent.CHAT_AT_USER, onAtUser)
    eventBus.off(BusEvent.CAHT_ASK_AI_ROBOT, onAskRobot)
  })
}
