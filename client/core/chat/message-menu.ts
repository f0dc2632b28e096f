/** What part of a message was right-clicked; drawn elements carry it as `data-menu-kind`. */
export type MenuKind = 'content' | 'url_link' | 'img' | 'file' | 'sound' | 'nickname' | 'avatar' | 'rtc' | 'video' | 'aiReply'

export type MenuAction
  = | 'copy' | 'search' | 'copyLink' | 'openLink' | 'copyImage' | 'saveImage' | 'download' | 'transcript'
    | 'profile' | 'viewSelf' | 'mention' | 'playMuted' | 'saveVideo' | 'sharePicture' | 'recall' | 'reply' | 'delete'

export interface MenuItem {
  action: MenuAction
  label: string
}

export interface MenuContext {
  isOwn: boolean
  canRecall: boolean
  canDelete: boolean
  isPrivateRoom: boolean
  isMobile: boolean
  isDesktop: boolean
  hasPreviews: boolean
  transcriptShown: boolean
}

const MENU_KINDS: readonly string[] = ['content', 'url_link', 'img', 'file', 'sound', 'nickname', 'avatar', 'rtc', 'video', 'aiReply']

export function isMenuKind(value: string | undefined): value is MenuKind {
  return value !== undefined && MENU_KINDS.includes(value)
}

const item = (action: MenuAction, label: string, shown = true): MenuItem[] => (shown ? [{ action, label }] : [])

function commonTail(context: MenuContext): MenuItem[] {
  return [...item('recall', '撤回', context.canRecall), ...item('reply', '回复'), ...item('delete', '删除', context.canDelete)]
}

function aboutSender(context: MenuContext): MenuItem[] {
  return item('mention', 'TA', !context.isOwn && !context.isPrivateRoom)
}

const MENU_BY_KIND: Readonly<Record<MenuKind, (context: MenuContext) => MenuItem[]>> = {
  content: context => [...item('copy', '复制'), ...item('search', '搜一搜'), ...commonTail(context)],
  url_link: context => [...item('copyLink', '复制链接'), ...item('openLink', '打开链接', context.hasPreviews)],
  img: context => [...item('copyImage', '复制', !context.isMobile), ...item('saveImage', '保存图片'), ...commonTail(context)],
  file: context => [...item('download', '下载文件', context.isDesktop), ...commonTail(context)],
  sound: context => [...item('transcript', context.transcriptShown ? '折叠转文字' : '转文字'), ...commonTail(context)],
  nickname: context => [...item('copy', '复制'), ...item('profile', '个人资料', !context.isOwn), ...aboutSender(context)],
  avatar: context => [...(context.isOwn ? item('viewSelf', '查看自己') : item('profile', '个人资料')), ...aboutSender(context)],
  rtc: () => item('reply', '回复'),
  video: context => [...item('playMuted', '静音播放'), ...item('saveVideo', '另存视频'), ...commonTail(context)],
  aiReply: context => [...item('sharePicture', '分享图片'), ...item('copy', '复制'), ...item('search', '搜一搜'), ...commonTail(context)],
}

/** The items the message menu offers for the clicked part. */
export function messageMenuItems(kind: MenuKind, context: MenuContext): MenuItem[] {
  return MENU_BY_KIND[kind](context)
}
