import type { Router } from 'vue-router'
import type { TrayImages } from './tray-icon'
import type { ChatContactPatch } from '@/core/chat/types'
import type { UnreadActions } from '@/core/chat/unread-actions'
import { useOnline, watchDebounced } from '@vueuse/core'
import { effectScope, watch } from 'vue'
import { useChatStore } from '@/core/chat/store'
import { createUnreadActions } from '@/core/chat/unread-actions'
import { ChannelStatus } from '@/core/constants/channel-status'
import { NotificationType } from '@/core/constants/notification'
import { useSettingStore } from '@/core/setting/store'
import { useUserStore } from '@/core/user/store'
import { hostLabel, invoke, listen } from '@/desktop/host'
import { revealWindow } from '@/desktop/window/reveal-window'
import { useWsStore } from '@/realtime/store'
import { createPopupControl } from './popup-window'
import { createTrayIcon } from './tray-icon'

/** The broadcast channel the message popup sends its requests on. */
export const MAIN_CHANNEL = 'main_channel'
const BLINK_DEBOUNCE_MS = 300

export type PopupRequest
  = | { type: 'readContact', data: ChatContactPatch }
    | { type: 'readAllContact' }
    | { type: 'openFriendApply' }

async function resolveImages(): Promise<TrayImages> {
  const dir = await invoke('path|resolve_directory', { directory: 'Resource' })
  const join = (...parts: string[]) => invoke('path|join', { paths: [dir, ...parts] })
  const [fallback, online, offline, message] = await Promise.all([
    join('icons', 'icon.png'),
    join('res', 'online.png'),
    join('res', 'offline.png'),
    join('res', 'msg.png'),
  ])
  return { fallback, online, offline, message }
}

function handleRequest(actions: UnreadActions, request: PopupRequest): Promise<void> | undefined {
  switch (request?.type) {
    case 'readContact':
      return request.data?.roomId ? actions.openConversation(request.data) : undefined
    case 'readAllContact':
      return actions.readAll()
    case 'openFriendApply':
      return actions.openFriendApply()
  }
}

/**
 * The tray glue: icon image, new-message blink, tray click and hover, and the popup's requests.
 * Only the main window's document runs it, since only it holds the push channel and the live
 * unread data; the other documents would fight over the icon with stale stores.
 */
export async function startTrayGlue(router: Router): Promise<() => void> {
  if (hostLabel() !== 'main')
    return () => {}
  const chat = useChatStore()
  const setting = useSettingStore()
  const ws = useWsStore()
  const user = useUserStore()
  const scope = effectScope(true)
  const isTrayMode = () => setting.settingPage.notificationType === NotificationType.TRAY
  const hasNews = () => isTrayMode() && chat.isNewMsg
  const actions = createUnreadActions({ router, revealMain: () => revealWindow('main') })

  const channel = new BroadcastChannel(MAIN_CHANNEL)
  channel.onmessage = (event: MessageEvent<PopupRequest>) => {
    if (isTrayMode())
      void handleRequest(actions, event.data)?.catch(error => console.error('popup request failed:', error))
  }

  const images = await resolveImages().catch((error) => {
    console.error('获取托盘图标失败', error)
  })
  const icon = images && createTrayIcon(images, {
    lookUp: async () => await invoke('tray|get_by_id', { id: 'tray_icon' }) === 'tray_icon',
    setImage: async (image) => {
      await invoke('tray|set_icon', { id: 'tray_icon', icon: image })
    },
    showsEmptyImage: setting.appPlatform === 'windows',
  })
  if (icon) {
    await icon.start()
    const blinkRule = ([news, tray]: readonly [boolean, boolean]) => void (tray && news ? icon.startBlink() : icon.stopBlink())
    blinkRule([chat.isNewMsg, isTrayMode()])
    scope.run(() => {
      watchDebounced(() => [chat.isNewMsg, isTrayMode()] as const, blinkRule, { debounce: BLINK_DEBOUNCE_MS })
      const online = useOnline()
      watch(() => user.isLogin && online.value && ws.status === ChannelStatus.OPEN, icon.setOnline, { immediate: true })
    })
  }

  const popup = createPopupControl({ platform: () => setting.appPlatform, hasNews })
  const onTrayClick = () => {
    if (chat.isNewMsg)
      void actions.openFirstUnread().catch(error => console.error('tray click failed:', error))
    else
      icon?.stopBlink()
  }
  const unlisten = await Promise.all([
    listen('tray_click', onTrayClick),
    listen<{ x: number, y: number }>('tray_mouseenter', cursor => void popup.showAt(cursor)),
    listen('tray_mouseleave', popup.hideLater),
  ])

  return () => {
    scope.stop()
    channel.close()
    icon?.dispose()
    unlisten.forEach(stop => stop())
  }
}
