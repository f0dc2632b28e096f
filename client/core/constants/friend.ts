/** Which panel the friend page shows. */
export enum FriendOptType {
  Empty = -1,
  User = 0,
  NewFriend = 1,
  Group = 2,
  AiRobot = 3,
  GROUP_MEMBER = 4,
}

/** State of a friend application; `Argee` is the established name. */
export enum ChatApplyStatusType {
  Load = 0,
  Argee = 1,
  Reject = 2,
}
