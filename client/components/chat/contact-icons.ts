// @unocss-include
import { RoomType } from '@/core/constants/room'

/** Shown when a conversation's avatar does not load. */
export const contactTypeIconClassMap: Readonly<Record<RoomType, string>> = {
  [RoomType.GROUP]: 'i-solar:users-group-rounded-bold',
  [RoomType.SELF]: 'i-solar:user-bold',
  [RoomType.AI_CHAT]: 'i-solar:cpu-bolt-bold',
}

export const roomTypeTagMap: Readonly<Record<RoomType, string>> = {
  [RoomType.GROUP]: '群',
  [RoomType.SELF]: '私',
  [RoomType.AI_CHAT]: 'AI',
}
