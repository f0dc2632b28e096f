import { ChatRoomRoleEnum, chatRoomRoleTextMap, RoomType } from '../constants/room'

export interface RoleBadge { text: string, type: 'warning' | 'info' }

const badgeTypes: Partial<Record<ChatRoomRoleEnum, RoleBadge['type']>> = {
  [ChatRoomRoleEnum.OWNER]: 'warning',
  [ChatRoomRoleEnum.ADMIN]: 'info',
}

/** The owner and admins carry a badge in groups; plain members, unknown roles and other rooms none. */
export function roleBadgeOf(roomType: RoomType | undefined, role: ChatRoomRoleEnum | undefined): RoleBadge | undefined {
  const type = roomType === RoomType.GROUP && role !== undefined ? badgeTypes[role] : undefined
  return type && { text: chatRoomRoleTextMap[role!], type }
}
