import type { Connection } from './connection'
import type { WsMsgList } from './dispatch'
import { ElNotification } from 'element-plus'
import { defineStore } from 'pinia'
import { computed, ref, shallowRef } from 'vue'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { ChannelStatus } from '@/core/constants/channel-status'
import { BaseUrlWs } from '@/core/constants/endpoints'
import { ClientFrameType, PushListKey } from '@/core/constants/push'
import { checkEnvelope } from '@/core/http/envelope'
import { confirmed } from '@/core/ui/confirm'
import { onSignOutReset } from '@/core/user/sign-out-resets'
import { useUserStore } from '@/core/user/store'
import { isDesktopHost } from '@/desktop/host'
import { createConnection, isConnected } from './connection'
import { createDispatcher } from './dispatch'
import { parseFrame } from './frame'
import 'element-plus/es/components/notification/style/css'

function emptyLists(): WsMsgList {
  return Object.fromEntries(Object.values(PushListKey).map(key => [key, []])) as unknown as WsMsgList
}

export const HEARTBEAT_FRAME = { type: ClientFrameType.HEARTBEAT, data: null } as const

/** The push channel of this document and what it has received. */
export const useWsStore = defineStore('ws', () => {
  const manager = shallowRef<Connection>()
  const wsMsgList = ref<WsMsgList>(emptyLists())

  const status = computed(() => manager.value?.status.value ?? ChannelStatus.CLOSE)
  const isNewMsg = computed(() => wsMsgList.value.newMsg.length > 0)

  /** The notification rule of new messages and friend applications, set by its owner. */
  let notify: (push: { type: number, data: unknown }) => void = () => {}
  const processWsMessage = createDispatcher({ lists: () => wsMsgList.value, notify: push => notify(push) })

  async function close(ask = true): Promise<void> {
    if (ask && !await confirmed('是否断开会话？', '提示', { confirmButtonClass: 'el-button--danger' }))
      return
    await manager.value?.disconnect()
    if (ask)
      ElNotification.success({ message: '断开成功！' })
  }

  /** Connects when needed; true when connected. */
  async function initDefault(onOpen?: () => void): Promise<boolean> {
    const token = useUserStore().getToken
    if (!token) {
      await close(false)
      return false
    }
    if (manager.value && isConnected(manager.value.status.value))
      return true
    const useHost = isDesktopHost()
    if (!manager.value)
      manager.value = createConnection(useHost)
    else
      manager.value.setTransport(useHost)
    // The token goes as stored: it is already URL-safe.
    const opened = await manager.value.connect(`${BaseUrlWs}?Authorization=${token}`)
    if (opened)
      onOpen?.()
    return opened
  }

  function onMessage(): void {
    manager.value?.onMessage((text) => {
      const frame = parseFrame(text)
      if (frame && checkEnvelope(frame))
        processWsMessage(frame)
    })
  }

  function send(frame: object): void {
    if (status.value === ChannelStatus.OPEN)
      manager.value?.send(frame)
  }

  function sendHeart(): void {
    send(HEARTBEAT_FRAME)
  }

  function reload(): void {
    eventBus.emit(BusEvent.CHAT_WS_RELOAD, undefined)
  }

  function setNotifier(rule: typeof notify): void {
    notify = rule
  }

  function resetMsgList(): void {
    wsMsgList.value = emptyLists()
  }

  function resetStore(): void {
    void close(false)
    manager.value?.dispose()
    resetMsgList()
    manager.value = undefined
  }

  return { manager, status, wsMsgList, isNewMsg, initDefault, onMessage, send, sendHeart, close, reload, resetStore, processWsMessage, resetMsgList, setNotifier }
})

// The channel belongs to the signed-in user.
onSignOutReset(() => useWsStore().resetStore())
