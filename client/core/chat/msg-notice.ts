/** How a sender is named in notices: "我" for the user, else the nickname in double quotes. */
function quoted(nickName: string): string {
  return `"${nickName}"`
}

export function recallNoticeText(isOwn: boolean, senderNickName: string): string {
  return `${isOwn ? '我' : quoted(senderNickName)}撤回了一条消息`
}

/** The user's own delete, as the deleter sees it right after the request. */
export function ownDeleteNoticeText(isOwnMessage: boolean, senderNickName: string): string {
  return isOwnMessage ? '我删除了一条消息' : `我删除了一条${quoted(senderNickName)}成员消息`
}

/** A pushed delete names who deleted (`deleteUid`), never the sender, who did nothing. */
export function pushedDeleteNoticeText(deletedByUser: boolean, deleterNickName: string): string {
  return deletedByUser ? '我删除了一条消息' : `${quoted(deleterNickName)}删除了一条成员消息`
}
