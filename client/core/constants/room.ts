export enum RoomType {
  GROUP = 1,
  /** one-to-one */
  SELF = 2,
  /** conversation with an AI robot */
  AI_CHAT = 3,
}

export enum ChatRoomRoleEnum {
  OWNER = 1,
  ADMIN = 2,
  MEMBER = 3,
}

/** Group detail field `invitePermission`; absent means `ANY`. */
export enum InvitePermission {
  ANY = 0,
  ADMIN = 1,
  OWNER_ONLY = 2,
}

export const chatRoomRoleTextMap: Readonly<Record<ChatRoomRoleEnum, string>> = {
  [ChatRoomRoleEnum.OWNER]: '群主',
  [ChatRoomRoleEnum.ADMIN]: '管理员',
  [ChatRoomRoleEnum.MEMBER]: '成员',
}

export const invitePermissionTextMap: Readonly<Record<InvitePermission, string>> = {
  [InvitePermission.ANY]: '所有成员',
  [InvitePermission.ADMIN]: '管理员/群主',
  [InvitePermission.OWNER_ONLY]: '仅群主',
}
