// The real client: its chat store, conversation list, timeline and push path, signed in against
// the fixture service.
import type { BenchPage } from './measure'
import { createPinia } from 'pinia'
import { createApp, reactive } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import { eventBus } from '@/core/bus/event-bus'
import { subscribeChatPushes } from '@/core/chat/push-subscriptions'
import { useChatStore } from '@/core/chat/store'
import { BusEvent } from '@/core/constants/bus-event'
import { useUserStore } from '@/core/user/store'
import { useWsStore } from '@/realtime/store'
import { handledCounter, paintedWhen } from './measure'
import Shell from './Shell.vue'
import 'virtual:uno.css'
import '@/core/theme/base.css'

export function clientBench(): BenchPage {
  const view = reactive({ list: false, room: false })
  // Message bodies link to pages through the router; none is visited here.
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { render: () => null } }] })
  createApp(Shell, { view }).use(createPinia()).use(router).mount('#app')
  const chat = useChatStore()
  const counter = handledCounter()

  const waitIdle = async (roomId: number) => {
    while (chat.contactMap[roomId]?.isLoading || chat.contactMap[roomId]?.isReload)
      await new Promise(resolve => setTimeout(resolve, 5))
  }

  return {
    async signIn() {
      if (!await useUserStore().onUserLogin('bench-token'))
        throw new Error('sign-in against the fixture failed')
      // A shown window: opened rooms are reported read, as on the desktop.
      chat.isVisible = true
    },
    async loadContacts() {
      await chat.loadContactPage(true)
      while (!chat.contactPage.isLast)
        await chat.loadContactPage()
      return Object.keys(chat.contactMap).length
    },
    async loadMessages(roomId) {
      // Page by page from the newest, as scrolling up through the room caches them.
      await chat.reload(roomId)
      await waitIdle(roomId)
      while (!chat.contactMap[roomId]!.pageInfo.isLast) {
        await chat.loadData(roomId)
        await waitIdle(roomId)
      }
      return chat.contactMap[roomId]!.msgIds.length
    },
    mountList() {
      const start = performance.now()
      view.list = true
      return paintedWhen(start, () => !!document.querySelector('[role=option]'))
    },
    openRoom(roomId, newestId) {
      view.room = true
      const start = performance.now()
      chat.onChangeRoom(roomId)
      return paintedWhen(start, () => {
        const list = document.querySelector<HTMLElement>('.chat-message-list')
        return !!list && !!document.getElementById(`chat-msg-${newestId}`) && list.scrollHeight - list.scrollTop - list.clientHeight < 60
      })
    },
    scroller(which) {
      const element = which === 'list'
        ? document.querySelector<HTMLElement>('[role=listbox]')?.parentElement
        : document.querySelector<HTMLElement>('.chat-message-list')
      if (!element)
        throw new Error(`no ${which} to scroll`)
      return element
    },
    async connect() {
      const ws = useWsStore()
      // As the channel starter connects: the frame handler goes on once the socket is open.
      if (!await ws.initDefault(() => ws.onMessage()))
        throw new Error('the push channel did not open')
      subscribeChatPushes()
      eventBus.on(BusEvent.MESSAGE, counter.hit)
    },
    handled: () => ({ ...counter.state }),
  }
}
