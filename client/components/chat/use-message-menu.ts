import type { VideoReadyEvent } from '../common/video-ready'
import type { MenuAction, MenuItem, MenuKind } from '@/core/chat/message-menu'
import type { ChatMessage, ImageBody, TextBody, VideoBody } from '@/core/chat/types'
import { ElMessage, ElMessageBox } from 'element-plus'
import { reactive } from 'vue'
import { useRouter } from 'vue-router'
import { eventBus } from '@/core/bus/event-bus'
import { canDeleteIn, canRecall } from '@/core/chat/message-actions'
import { isMenuKind, messageMenuItems } from '@/core/chat/message-menu'
import { isTemporaryId } from '@/core/chat/msg-cache'
import { useChatStore } from '@/core/chat/store'
import { storedObjectUrl } from '@/core/chat/stored-object'
import { isWebAddress } from '@/core/chat/web-address'
import { BusEvent } from '@/core/constants/bus-event'
import { MessageType } from '@/core/constants/message'
import { useOpenUrl } from '@/core/constants/open-url'
import { RoomType } from '@/core/constants/room'
import { useSettingStore } from '@/core/setting/store'
import { useUserStore } from '@/core/user/store'
import { saveRemoteFile } from '../common/save-remote-file'
import { copyPicture } from './copy-picture'
import { isTranscriptShown, toggleTranscript } from './Msg/sound-transcripts'

const WEB_SEARCH = 'https://www.bing.com/search?q='

interface MenuState {
  visible: boolean
  x: number
  y: number
  items: MenuItem[]
  record?: ChatMessage
  target?: Element
}

/** The kind of the clicked part; an AI answer counts as a whole, other unmarked places open nothing. */
function clickedKind(target: Element | null, record: ChatMessage): MenuKind | undefined {
  const kind = target?.closest<HTMLElement>('[data-menu-kind]')?.dataset.menuKind
  if (isMenuKind(kind))
    return kind
  return record.message.type === MessageType.AI_CHAT_REPLY ? 'aiReply' : undefined
}

/** The message context menu: which items a right click offers, and what each one does. */
export function useMessageMenu() {
  const chat = useChatStore()
  const user = useUserStore()
  const setting = useSettingStore()
  const router = useRouter()
  const { openUrl } = useOpenUrl()
  const menu = reactive<MenuState>({ visible: false, x: 0, y: 0, items: [] })

  function open(event: MouseEvent, record: ChatMessage): void {
    const kind = clickedKind(event.target as Element | null, record)
    if (!kind || isTemporaryId(record.message.id))
      return
    const isOwn = record.fromUser.userId === String(user.userId)
    const items = messageMenuItems(kind, {
      isOwn,
      canRecall: isOwn && canRecall(record, String(user.userId)),
      canDelete: canDeleteIn(chat.theContact),
      isPrivateRoom: chat.theContact.type === RoomType.SELF,
      isMobile: setting.isMobile,
      isDesktop: setting.isDesktop,
      hasPreviews: Object.keys((record.message.body as TextBody | undefined)?.urlContentMap ?? {}).length > 0,
      transcriptShown: isTranscriptShown(record),
    })
    Object.assign(menu, { visible: items.length > 0, x: event.clientX, y: event.clientY, items, record, target: event.target })
  }

  function close(): void {
    menu.visible = false
  }

  function selectedText(record: ChatMessage): string {
    return window.getSelection()?.toString() || record.message.content || ''
  }

  async function copyText(text: string, emptyWarning: string): Promise<void> {
    if (!text) {
      ElMessage.warning(emptyWarning)
      return
    }
    await navigator.clipboard.writeText(text)
    ElMessage.success('复制成功！')
  }

  function linkOf(target?: Element): string {
    return target?.closest<HTMLElement>('[data-href]')?.dataset.href ?? ''
  }

  async function confirmDelete(record: ChatMessage): Promise<void> {
    try {
      await ElMessageBox.confirm('是否确认删除消息？', '删除提示', { confirmButtonText: '确 认', cancelButtonText: '取 消', type: 'warning' })
    }
    catch {
      return
    }
    await chat.deleteMsg(record)
  }

  function videoRequest(record: ChatMessage): VideoReadyEvent {
    const video = record.message.body as VideoBody
    const payload = { url: storedObjectUrl(video.url), cover: storedObjectUrl(video.thumbUrl), width: video.thumbWidth, height: video.thumbHeight, duration: video.duration, x: menu.x, y: menu.y }
    return { type: 'play-dbsound', payload }
  }

  const actions: Record<MenuAction, (record: ChatMessage) => unknown> = {
    copy: record => copyText(selectedText(record), '复制失败，请选择文本！'),
    search: (record) => {
      const text = selectedText(record)
      return text ? openUrl(WEB_SEARCH + encodeURIComponent(text)) : ElMessage.warning('选择内容为空，无法搜索！')
    },
    copyLink: () => copyText(linkOf(menu.target), '复制失败，请选择文本！'),
    openLink: () => isWebAddress(linkOf(menu.target)) && openUrl(linkOf(menu.target)),
    copyImage: record => copyPicture(storedObjectUrl((record.message.body as ImageBody).url)),
    saveImage: record => saveRemoteFile(storedObjectUrl((record.message.body as ImageBody).url)),
    download: record => saveRemoteFile(storedObjectUrl((record.message.body as { url: string }).url)),
    transcript: toggleTranscript,
    profile: record => router.push({ path: '/friend', query: { uid: record.fromUser.userId } }),
    viewSelf: record => router.push({ path: `/user/${record.fromUser.userId}`, query: { dis: 1 } }),
    mention: record => eventBus.emit(BusEvent.CHAT_AT_USER, { uid: record.fromUser.userId, nickName: record.fromUser.nickName }),
    playMuted: record => eventBus.emit(BusEvent.VIDEO_READY, videoRequest(record)),
    saveVideo: record => saveRemoteFile(storedObjectUrl((record.message.body as VideoBody).url)),
    sharePicture: () => ElMessage.warning('暂不支持分享图片'),
    recall: record => chat.recallMsg(record),
    reply: record => eventBus.emit(BusEvent.MSG_FORM, { type: 'reply', payload: record }),
    delete: confirmDelete,
  }

  async function run(action: MenuAction): Promise<void> {
    const record = menu.record
    close()
    if (!record)
      return
    try {
      await actions[action](record)
    }
    catch (error) {
      console.error('menu action failed:', action, error)
    }
  }

  return { menu, open, close, run }
}
