import type { Ref } from 'vue'
import type { MentionOption } from './use-room-options'
import { computed, reactive } from 'vue'
import { caretOffset, textBeforeCaret } from './input-dom'

const POPUP_WIDTH_PX = 160
const POPUP_LIFT_PX = 8
const MENTION_TRIGGER = /@([\w\u4E00-\u9FFF]{0,20})$/u
const ROBOT_TRIGGER = /\/([\w\u4E00-\u9FFF]{0,20})$/u

export type PopupKind = 'mention' | 'robot'

export interface MentionPopupSources {
  mentionOptions: () => MentionOption[]
  robotOptions: () => MentionOption[]
  /** users already tagged */
  mentioned: () => string[]
  hasMentions: () => boolean
  robotsAsked: () => boolean
  /** the sender of the reply target comes first */
  preferredId: () => string | undefined
}

/** The "@" and "/" pop-ups: when they open, what they offer and the keys that steer them. */
export function useMentionPopup(input: Ref<HTMLElement | undefined>, sources: MentionPopupSources, insert: (kind: PopupKind, option: MentionOption) => void) {
  const popup = reactive({ kind: undefined as PopupKind | undefined, keyword: '', selected: 0, left: 0, top: 0 })

  const options = computed(() => {
    if (!popup.kind)
      return []
    const keyword = popup.keyword.toLowerCase()
    const mentioned = sources.mentioned()
    const list = (popup.kind === 'mention' ? sources.mentionOptions() : sources.robotOptions())
      .filter(option => option.nickName.toLowerCase().includes(keyword) && !(popup.kind === 'mention' && mentioned.includes(option.userId)))
    const preferred = sources.preferredId()
    return popup.kind === 'mention' && preferred ? [...list.filter(o => o.userId === preferred), ...list.filter(o => o.userId !== preferred)] : list
  })

  function close(): void {
    popup.kind = undefined
  }

  /** After each input: the typed trigger before the caret decides which pop-up shows. */
  function update(): void {
    const element = input.value
    if (!element)
      return close()
    const before = textBeforeCaret(element).replace(/[<>'"&]/g, '')
    const mention = before.match(MENTION_TRIGGER)
    const robot = before.match(ROBOT_TRIGGER)
    let kind: PopupKind | undefined
    if (mention && sources.mentionOptions().length && !sources.robotsAsked())
      kind = 'mention'
    else if (robot && sources.robotOptions().length && !sources.hasMentions())
      kind = 'robot'
    if (!kind)
      return close()
    const caret = caretOffset(element)
    popup.kind = kind
    popup.keyword = (kind === 'mention' ? mention : robot)![1] ?? ''
    popup.selected = 0
    popup.left = Math.max(0, Math.min(caret.left, element.clientWidth - POPUP_WIDTH_PX))
    popup.top = caret.top - POPUP_LIFT_PX
  }

  function pick(option: MentionOption): void {
    if (popup.kind)
      insert(popup.kind, option)
    close()
  }

  /** Steers an open pop-up; true when the key was its. */
  function onKeydown(event: KeyboardEvent): boolean {
    if (!popup.kind || !options.value.length)
      return false
    const last = options.value.length - 1
    switch (event.key) {
      case 'ArrowDown':
        popup.selected = Math.min(popup.selected + 1, last)
        break
      case 'ArrowUp':
        popup.selected = Math.max(popup.selected - 1, 0)
        break
      case 'Enter':
      case 'Tab':
        pick(options.value[Math.min(popup.selected, last)]!)
        break
      case 'Escape':
        close()
        break
      default:
        return false
    }
    event.preventDefault()
    event.stopPropagation()
    return true
  }

  return { popup, options, update, pick, close, onKeydown }
}
