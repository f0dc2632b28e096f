import type { ReactionSummary } from './types'

/** Marks each summary the user is part of. */
export function markCurrentUser(reactions: ReactionSummary[], userId: string): ReactionSummary[] {
  return reactions.map(summary => ({ ...summary, isCurrentUser: summary.userIds.includes(userId) }))
}

/** The user's click applied locally before the service answers. */
export function toggleReaction(reactions: ReactionSummary[], emojiType: string, userId: string): ReactionSummary[] {
  const existing = reactions.find(summary => summary.emojiType === emojiType)
  if (!existing)
    return [...reactions, { emojiType, count: 1, userIds: [userId], isCurrentUser: true }]
  return reactions.map((summary) => {
    if (summary !== existing)
      return summary
    const reacted = summary.userIds.includes(userId)
    return {
      ...summary,
      count: Math.max(0, summary.count + (reacted ? -1 : 1)),
      userIds: reacted ? summary.userIds.filter(id => id !== userId) : [...summary.userIds, userId],
      isCurrentUser: !reacted,
    }
  })
}
