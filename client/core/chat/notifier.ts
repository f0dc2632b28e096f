import type { MessageNotice } from './notify-rule'
import { isTrue } from '@/core/constants/user'
import { appRouter } from '@/core/router/current'
import { useSettingStore } from '@/core/setting/store'
import { useUserStore } from '@/core/user/store'
import { invoke, isDesktopHost } from '@/desktop/host'
import { noticeOf } from './notify-rule'
import { useChatStore } from './store'

function showInBrowser(notice: MessageNotice, open: () => void): void {
  if (typeof Notification === 'undefined' || Notification.permission !== 'granted')
    return
  const shown = new Notification(notice.title, { body: notice.body, icon: notice.icon })
  shown.onclick = open
}

/** The dispatcher's notification step for new messages and friend applications. */
export function createPushNotifier() {
  const chat = useChatStore()
  const user = useUserStore()
  const setting = useSettingStore()

  return function notify(push: { type: number, data: unknown }): void {
    const notice = noticeOf(push.data, {
      userId: String(user.userId ?? ''),
      mode: setting.settingPage.notificationType,
      isWeb: !isDesktopHost(),
      isVisible: chat.isVisible,
      isMobile: setting.isMobile,
      isMuted: roomId => chat.contactMap[roomId]?.shieldStatus === isTrue.TRUE,
    })
    if (!notice)
      return
    if (isDesktopHost()) {
      void invoke('notification|notify', { title: notice.title, body: notice.body, icon: notice.icon, number: 1 })
        .catch(error => console.warn('notification failed:', error))
      return
    }
    const contact = notice.roomId === undefined ? undefined : chat.contactMap[notice.roomId]
    showInBrowser(notice, () => {
      window.focus()
      if (contact)
        void appRouter()?.push('/').then(() => chat.setContact(contact))
    })
  }
}
