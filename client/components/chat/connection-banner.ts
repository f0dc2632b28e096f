import { ChannelStatus } from '@/core/constants/channel-status'

export interface ConnectionFacts {
  online: boolean
  status: ChannelStatus
  isLogin: boolean
  isMobileSize: boolean
  /** The first 1500 ms after the list is shown are spared the reconnecting text. */
  graceOver: boolean
}

/** Reconnecting is not announced this soon after the list shows. */
export const CONNECTING_GRACE_MS = 1500

/** The banner above the conversation list; empty when all is well. */
export function connectionBannerText(facts: ConnectionFacts): string {
  if (!facts.online)
    return facts.isMobileSize ? '网络已断开' : '当前网络不可用'
  if (facts.status === ChannelStatus.OPEN)
    return facts.isLogin ? '' : '登录失效'
  if (facts.status === ChannelStatus.CONNECTION)
    return facts.graceOver ? '正在重新连接...' : ''
  return '连接已断开'
}
