import { describe, expect, it } from 'vitest'
import { ChannelStatus } from '@/core/constants/channel-status'
import { connectionBannerText } from './connection-banner'

const facts = { online: true, status: ChannelStatus.OPEN, isLogin: true, isMobileSize: false, graceOver: true }

describe('connection banner', () => {
  it.each([
    ['all well', {}, ''],
    ['open but signed out', { isLogin: false }, '登录失效'],
    ['connecting, just shown', { status: ChannelStatus.CONNECTION, graceOver: false }, ''],
    ['connecting after the grace time', { status: ChannelStatus.CONNECTION }, '正在重新连接...'],
    ['closed', { status: ChannelStatus.CLOSE }, '连接已断开'],
    ['closed in order', { status: ChannelStatus.SAFE_CLOSE }, '连接已断开'],
    ['offline, narrow', { online: false, isMobileSize: true }, '网络已断开'],
    ['offline, wide', { online: false, status: ChannelStatus.CLOSE }, '当前网络不可用'],
  ])('%s', (_, change, text) => {
    expect(connectionBannerText({ ...facts, ...change })).toBe(text)
  })
})
