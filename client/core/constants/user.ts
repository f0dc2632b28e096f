/** The service's 0/1 flags (`shieldStatus`, `isEmailVerified`, `canCallback`, …). */
export enum isTrue {
  TRUE = 1,
  FALSE = 0,
}

/** Stored and shown as the text itself. */
export enum Gender {
  BOY = '男',
  GIRL = '女',
  DEFAULT = '保密',
}

export enum UserStatus {
  TRUE = '正常',
  FALSE = '禁用',
}

export enum UserType {
  CUSTOMER = 0,
  ADMIN = 1,
  SERVICE = 2,
  ROBOT = 3,
}

/** `activeStatus` of members and friends; lists put online first. */
export enum ChatOfflineType {
  ONLINE = 1,
  OFFLINE = 0,
}

/** Query parameter `type` of the verification-code requests. */
export enum CodeTargetType {
  PHONE = 0,
  EMAIL = 1,
}
