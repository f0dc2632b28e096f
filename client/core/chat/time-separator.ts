import type { ChatMessage } from './types'
import { formatFriendlyDate } from '@/core/constants/format-date'

/** Records further apart than this get a time label between them. */
export const TIME_SEPARATOR_GAP_MS = 300_000

/** The label drawn above `record`, or empty when it follows `previous` closely (or is first). */
export function timeSeparatorLabel(record: ChatMessage, previous?: ChatMessage): string {
  if (!previous)
    return ''
  const gap = record.message.sendTime - previous.message.sendTime
  return gap > TIME_SEPARATOR_GAP_MS ? formatFriendlyDate(record.message.sendTime) : ''
}
