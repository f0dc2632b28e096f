import type { ChatMessage } from '@/core/chat/types'
import { reactive } from 'vue'

// Voice messages whose transcript the user unfolded through the menu; folded by default.
const unfolded = reactive(new Set<string>())

const keyOf = (record: ChatMessage) => `${record.message.roomId}:${record.message.id}`

export function isTranscriptShown(record: ChatMessage): boolean {
  return unfolded.has(keyOf(record))
}

export function toggleTranscript(record: ChatMessage): void {
  const key = keyOf(record)
  if (!unfolded.delete(key))
    unfolded.add(key)
}
