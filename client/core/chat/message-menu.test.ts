import type { MenuContext, MenuKind } from './message-menu'
import { describe, expect, it } from 'vitest'
import { isMenuKind, messageMenuItems } from './message-menu'

const someone: MenuContext = {
  isOwn: false,
  canRecall: false,
  canDelete: false,
  isPrivateRoom: false,
  isMobile: false,
  isDesktop: true,
  hasPreviews: false,
  transcriptShown: false,
}
const own: MenuContext = { ...someone, isOwn: true, canRecall: true }

const labels = (kind: MenuKind, context: MenuContext) => messageMenuItems(kind, context).map(item => item.label)

describe('message menu', () => {
  it.each<[string, MenuKind, MenuContext, string[]]>([
    ['text of someone else', 'content', someone, ['复制', '搜一搜', '回复']],
    ['own recent text', 'content', own, ['复制', '搜一搜', '撤回', '回复']],
    ['own text past the recall window', 'content', { ...own, canRecall: false }, ['复制', '搜一搜', '回复']],
    ['text as a group admin', 'content', { ...someone, canDelete: true }, ['复制', '搜一搜', '回复', '删除']],
    ['link without previews', 'url_link', someone, ['复制链接']],
    ['link with previews', 'url_link', { ...someone, hasPreviews: true }, ['复制链接', '打开链接']],
    ['picture', 'img', someone, ['复制', '保存图片', '回复']],
    ['picture on a phone', 'img', { ...someone, isMobile: true }, ['保存图片', '回复']],
    ['file on the desktop', 'file', someone, ['下载文件', '回复']],
    ['file in a browser', 'file', { ...someone, isDesktop: false }, ['回复']],
    ['voice, transcript folded', 'sound', someone, ['转文字', '回复']],
    ['voice, transcript shown', 'sound', { ...someone, transcriptShown: true }, ['折叠转文字', '回复']],
    ['nickname in a group', 'nickname', someone, ['复制', '个人资料', 'TA']],
    ['nickname in a private room', 'nickname', { ...someone, isPrivateRoom: true }, ['复制', '个人资料']],
    ['own nickname', 'nickname', own, ['复制']],
    ['own avatar', 'avatar', own, ['查看自己']],
    ['avatar of someone in a group', 'avatar', someone, ['个人资料', 'TA']],
    ['call record', 'rtc', own, ['回复']],
    ['video', 'video', someone, ['静音播放', '另存视频', '回复']],
    ['AI answer', 'aiReply', someone, ['分享图片', '复制', '搜一搜', '回复']],
  ])('%s', (_, kind, context, expected) => {
    expect(labels(kind, context)).toEqual(expected)
  })

  it.each([
    ['content', true],
    ['aiReply', true],
    ['translation', false],
    [undefined, false],
  ])('%s is a menu kind: %s', (value, expected) => {
    expect(isMenuKind(value)).toBe(expected)
  })
})
