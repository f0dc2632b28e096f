/** State of the push channel. */
export enum ChannelStatus {
  CONNECTION = 0,
  OPEN = 1,
  /** closed by either side in an orderly way */
  SAFE_CLOSE = 2,
  /** closed by failure, or never opened */
  CLOSE = 3,
}

export const channelStatusTextMap: Readonly<Record<ChannelStatus, string>> = {
  [ChannelStatus.CONNECTION]: '连接中',
  [ChannelStatus.OPEN]: '在线',
  [ChannelStatus.SAFE_CLOSE]: '离线',
  [ChannelStatus.CLOSE]: '离线',
}

/** Badge text of a channel state; no state at all is "未知". */
export function getChannelStatusText(status?: ChannelStatus | null): string {
  return status == null ? '未知' : channelStatusTextMap[status]
}
