import type { ChatContext } from './state'
import type { ChatContactServer, ChatMessage, ReactionSummary } from './types'
import { useDebounceFn } from '@vueuse/core'
import { defineStore } from 'pinia'
import { computed, onScopeDispose, watch } from 'vue'
import { eventBus } from '@/core/bus/event-bus'
import { BusEvent } from '@/core/constants/bus-event'
import { PushListKey } from '@/core/constants/push'
import { releaseFile } from '@/core/oss/upload'
import { useSettingStore } from '@/core/setting/store'
import { usePersisted, usePersistedPerUser } from '@/core/storage/persisted'
import { onSignOutReset } from '@/core/user/sign-out-resets'
import { useUserStore } from '@/core/user/store'
import { useWsStore } from '@/realtime/store'
import { createAiStreamHandler } from './ai-stream'
import { createContactListOps } from './contact-list-ops'
import { serverFieldsOf } from './contact-merge'
import { createContactOpenOps } from './contact-open'
import { createContactOps } from './contact-ops'
import { createMemberChangeHandler } from './member-changes'
import { createMessageActions } from './message-actions'
import { msgBuilder } from './msg-builder'
import { createNewMessageHandler } from './new-message'
import { createQueueTimeline } from './queue-timeline'
import { createReadReporter } from './read-report'
import { watchRoomOpening } from './room-opening'
import { createSendQueue } from './send-queue'
import { createChatState } from './state'
import { createTimelineOps, requestListScroll } from './timeline-ops'

/** Local-storage key the message popup window reads. */
export const UNREAD_CONTACT_LIST_KEY = 'unReadContactList'
const UNREAD_WRITE_DEBOUNCE_MS = 300
const UNREAD_WRITE_MAX_WAIT_MS = 1000

/** Conversations and their cached timelines. */
export const useChatStore = defineStore('chat', () => {
  const user = useUserStore()
  const ws = useWsStore()
  const setting = useSettingStore()
  const state = createChatState()
  const context: ChatContext = { state, token: () => user.getTokenFn, userId: () => String(user.userId ?? '') }

  /** Unhandled friend applications; the message popup window reads the same key. */
  const applyUnReadCount = usePersistedPerUser(userId => `applyUnReadCount_${userId}`, () => user.userId, 0)
  const storedUnread = usePersisted<ChatContactServer[]>(UNREAD_CONTACT_LIST_KEY, [])
  // Written at most every 300 ms (and at least once a second while pushes keep coming): a write per
  // push copied, walked and serialised the whole list each time. Only the service fields are stored.
  const storeUnread = useDebounceFn(() => storedUnread.value = state.unReadContactList.value.map(serverFieldsOf), UNREAD_WRITE_DEBOUNCE_MS, { maxWait: UNREAD_WRITE_MAX_WAIT_MS })
  watch(state.unReadContactList, () => void storeUnread(), { immediate: true })
  const isNewMsg = computed(() => state.unReadContactList.value.length > 0 || applyUnReadCount.value > 0)

  function dropPushed(key: PushListKey, keep: (entry: unknown) => boolean): void {
    ws.wsMsgList[key] = ws.wsMsgList[key].filter(keep)
  }

  const contacts = createContactOps(context)
  const contactList = createContactListOps(context, contacts)
  const contactOpen = createContactOpenOps(context, contacts)
  const timeline = createTimelineOps(context)
  const reads = createReadReporter(context, dropPushed)
  const actions = createMessageActions(context)
  const handleNewMessage = createNewMessageHandler(context, {
    contacts,
    timeline,
    setReadRoom: roomId => reads.setReadRoom(roomId),
    clearPushed: () => ws.wsMsgList.newMsg = [],
    isMobileSize: () => setting.isMobileSize,
    scrollAnimated: () => setting.settingPage.animation.msgListScrollBottomAnimate,
  })
  watchRoomOpening(state, timeline, roomId => reads.setReadRoom(roomId))

  const queueTimeline = createQueueTimeline(state, { timeline, onDelivered: handleNewMessage })
  const queue = createSendQueue({
    buildTemp: (form, id, time) => {
      const info = user.userInfo
      const sender = { userId: String(info.id), nickName: info.nickname, avatar: info.avatar, gender: info.gender }
      return msgBuilder(form, id, time, sender, msgId => timeline.findMsg(form.roomId, msgId))
    },
    removeTemp: queueTimeline.removeTemp,
    emit: event => eventBus.emit(BusEvent.MESSAGE_QUEUE, event),
    release: releaseFile,
  })

  /** A pushed message; the echo of an outgoing one also resolves its queue item. */
  function onNewMessage(record: ChatMessage): void {
    handleNewMessage(record)
    if (record.clientId)
      queue.resolveQueueItem(record.clientId, record)
  }
  const onAiStream = createAiStreamHandler(context)
  const handleMemberChanges = createMemberChangeHandler(context, contacts)

  function onRecallPush(payload: { roomId: number, msgId: number }): void {
    actions.onRecallPush(payload)
    dropPushed(PushListKey.recallMsg, entry => (entry as { msgId?: number })?.msgId !== payload.msgId)
  }

  async function onDeletePush(payload: { roomId: number, msgId: number, deleteUid: string }): Promise<void> {
    await actions.onDeletePush(payload)
    dropPushed(PushListKey.deleteMsg, entry => (entry as { msgId?: number })?.msgId !== payload.msgId)
  }

  function onReactionPush(payload: { roomId: number, msgId: number, reactions: ReactionSummary[] }): void {
    actions.updateMsgReactions(payload.roomId, payload.msgId, payload.reactions)
  }

  /** Conversations first: the open room's check compares its cache with the refreshed newest id. */
  async function onWsSync(payload: { lastDisconnectTime: number, reconnectTime: number }): Promise<void> {
    const lag = payload.reconnectTime - payload.lastDisconnectTime
    await contactList.syncContacts(lag)
    console.warn(`消息同步中，时间：${lag}ms`)
    await timeline.syncMessages()
    // What the open room missed while offline counts as read.
    reads.setReadRoom(state.theRoomId.value)
  }

  eventBus.on(BusEvent.MSG_REACTION, onReactionPush as (payload: unknown) => void)
  eventBus.on(BusEvent.WS_SYNC, onWsSync as (payload: unknown) => void)
  eventBus.on(BusEvent.MESSAGE_QUEUE, queueTimeline.onQueueEvent as (payload: unknown) => void)
  onScopeDispose(() => {
    eventBus.off(BusEvent.MSG_REACTION, onReactionPush as (payload: unknown) => void)
    eventBus.off(BusEvent.WS_SYNC, onWsSync as (payload: unknown) => void)
    eventBus.off(BusEvent.MESSAGE_QUEUE, queueTimeline.onQueueEvent as (payload: unknown) => void)
  })

  function scrollBottom(animate = true): void {
    requestListScroll({ type: 'scrollBottom', payload: { animate } })
  }

  function scrollReplyMsg(msgId: number | string, gapCount = 0, isAnimated = true): void {
    requestListScroll({ type: 'scrollReplyMsg', payload: { msgId, gapCount, isAnimated } })
  }

  function saveScrollTop(): void {
    requestListScroll({ type: 'saveScrollTop' })
  }

  function scrollTop(size: number): void {
    requestListScroll({ type: 'scrollTop', payload: { size } })
  }

  function resetContacts(): void {
    for (const roomId of Object.keys(state.contactMap))
      delete state.contactMap[Number(roomId)]
    for (const roomId of Object.keys(state.recallMsgMap))
      delete state.recallMsgMap[Number(roomId)]
    state.theRoomId.value = undefined
    state.searchKeyWords.value = ''
    state.isOpenContact.value = true
    state.isVisible.value = false
    state.shouldAutoScroll.value = true
    state.isScrollBottom.value = true
    applyUnReadCount.value = 0
    contacts.resetPending()
    contactList.resetContactPage()
    reads.cancelReadRepeats()
  }

  return {
    ...state,
    applyUnReadCount,
    isNewMsg,
    ...contacts,
    ...contactList,
    ...contactOpen,
    ...timeline,
    ...reads,
    ...actions,
    ...queue,
    onRecallPush,
    onDeletePush,
    onNewMessage,
    onAiStream,
    handleMemberChanges,
    scrollBottom,
    scrollReplyMsg,
    saveScrollTop,
    scrollTop,
    resetContacts,
  }
})

onSignOutReset(() => {
  const chat = useChatStore()
  chat.clearMessageQueue()
  chat.resetContacts()
})
