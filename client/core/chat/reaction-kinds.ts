export interface ReactionKind {
  key: string
  emoji: string
  label: string
  order: number
  icon: string
}

/**
 * The 24 reactions; `order` ranks them, highest first. The emoji is stored, the icon is drawn (its
 * class is defined in the timeline's emoji-icons.css, not in the start-up style sheet).
 */
export const REACTION_KINDS: readonly ReactionKind[] = [
  { key: 'thumbs_up', emoji: '👍', label: '点赞', order: 99, icon: 'i-fluent-emoji:thumbs-up' },
  { key: 'ok_hand', emoji: '👌', label: 'OK', order: 98, icon: 'i-fluent-emoji:ok-hand' },
  { key: 'pray', emoji: '🙏', label: '祈祷', order: 97, icon: 'i-fluent-emoji:folded-hands' },
  { key: 'clap', emoji: '👏', label: '鼓掌', order: 96, icon: 'i-fluent-emoji:clapping-hands' },
  { key: 'thumbs_down', emoji: '👎', label: '踩', order: 95, icon: 'i-fluent-emoji:thumbs-down' },
  { key: 'fire', emoji: '🔥', label: '火', order: 94, icon: 'i-fluent-emoji:fire' },
  { key: 'laugh', emoji: '😂', label: '笑哭', order: 93, icon: 'i-fluent-emoji:grinning-squinting-face' },
  { key: 'cry_laugh', emoji: '🤣', label: '笑翻', order: 92, icon: 'i-fluent-emoji:rolling-on-the-floor-laughing' },
  { key: 'heart', emoji: '❤️', label: '爱心', order: 91, icon: 'i-fluent-emoji:red-heart' },
  { key: 'party', emoji: '🎉', label: '庆祝', order: 90, icon: 'i-fluent-emoji:party-popper' },
  { key: 'love_eyes', emoji: '😍', label: '花痴', order: 89, icon: 'i-fluent-emoji:smiling-face-with-heart-eyes' },
  { key: 'surprised', emoji: '😮', label: '惊讶', order: 88, icon: 'i-fluent-emoji:face-with-open-mouth' },
  { key: 'sad', emoji: '😢', label: '难过', order: 87, icon: 'i-fluent-emoji:crying-face' },
  { key: 'angry', emoji: '😡', label: '生气', order: 86, icon: 'i-fluent-emoji:angry-face' },
  { key: 'hundred', emoji: '💯', label: '满分', order: 85, icon: 'i-fluent-emoji:hundred-points' },
  { key: 'rocket', emoji: '🚀', label: '火箭', order: 84, icon: 'i-fluent-emoji:rocket' },
  { key: 'think', emoji: '🤔', label: '思考', order: 83, icon: 'i-fluent-emoji:thinking-face' },
  { key: 'eyes', emoji: '👀', label: '关注', order: 82, icon: 'i-fluent-emoji:eyes' },
  { key: 'sparkles', emoji: '✨', label: '闪耀', order: 81, icon: 'i-fluent-emoji:sparkles' },
  { key: 'cool', emoji: '😎', label: '酷', order: 80, icon: 'i-fluent-emoji:smiling-face-with-sunglasses' },
  { key: 'hug', emoji: '🤗', label: '拥抱', order: 79, icon: 'i-fluent-emoji:hugging-face' },
  { key: 'muscle', emoji: '💪', label: '加油', order: 78, icon: 'i-fluent-emoji:flexed-biceps' },
  { key: 'check', emoji: '✅', label: '完成', order: 77, icon: 'i-fluent-emoji:check-mark' },
  { key: 'wave', emoji: '👋', label: '挥手', order: 76, icon: 'i-fluent-emoji:waving-hand' },
]

const RANKED = [...REACTION_KINDS].sort((a, b) => b.order - a.order)
const BY_KEY = new Map(REACTION_KINDS.map(kind => [kind.key, kind]))

/** The quick choices of the tool bar: the 6 highest ranked, 1 in the narrow layout. */
export function quickReactions(narrow: boolean): ReactionKind[] {
  return RANKED.slice(0, narrow ? 1 : 6)
}

export function reactionKind(key: string): ReactionKind | undefined {
  return BY_KEY.get(key)
}

/** Who reacted, as the hover list names them: "我" for the user, else `nameOf`, joined by "、". */
export function reactorNames(userIds: readonly string[], currentUserId: string, nameOf: (userId: string) => string): string {
  return userIds.map(id => (id === currentUserId ? '我' : nameOf(id))).join('、')
}
