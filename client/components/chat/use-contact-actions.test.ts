import type { ChatContact } from '@/core/chat/types'
import { mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { defineComponent } from 'vue'
import { createMemoryHistory, createRouter } from 'vue-router'
import * as api from '@/core/api/chat'
import { mergeContact } from '@/core/chat/contact-merge'
import { useChatStore } from '@/core/chat/store'
import { RoomType } from '@/core/constants/room'
import { useContactActions } from './use-contact-actions'

vi.mock('@/core/api/chat')

function actionsFor() {
  let actions!: ReturnType<typeof useContactActions>
  const pinia = createPinia()
  setActivePinia(pinia)
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: { render: () => null } }] })
  const harness = defineComponent({
    setup() {
      actions = useContactActions()
    },
    render: () => null,
  })
  mount(harness, { global: { plugins: [pinia, router] } })
  return actions
}

const room = (type: RoomType, pinTime: number, shieldStatus: 0 | 1) => mergeContact(undefined, { roomId: 4, type, pinTime, shieldStatus }) as ChatContact

beforeEach(() => vi.resetAllMocks())

describe('conversation row actions', () => {
  it.each([
    ['group', room(RoomType.GROUP, 0, 0), false, ['置顶', '免打扰', '不显示聊天']],
    ['pinned, muted friend', room(RoomType.SELF, 9, 1), false, ['取消置顶', '联系TA', '取消免打扰', '不显示聊天']],
    ['robot as swipe buttons', room(RoomType.AI_CHAT, 0, 0), true, ['置顶', '免打扰', '删除']],
  ])('%s', (_, contact, swipe, labels) => {
    expect(actionsFor().actionsOf(contact, swipe).map(action => action.label)).toEqual(labels)
  })

  it.each([
    ['pin', room(RoomType.GROUP, 0, 0), 1],
    ['pin', room(RoomType.GROUP, 5, 0), 0],
    ['shield', room(RoomType.GROUP, 0, 1), 0],
  ])('%s asks the service for the opposite state (%#)', async (key, contact, status) => {
    vi.mocked(api.setContactPin).mockResolvedValue({ code: 20000, message: '', data: { roomId: 4, pinTime: 0 } })
    vi.mocked(api.setContactShield).mockResolvedValue({ code: 20000, message: '', data: { roomId: 4 } })
    const actions = actionsFor()
    useChatStore().refreshContact(contact)
    await actions.actionsOf(contact).find(action => action.key === key)!.run()
    const call = key === 'pin' ? api.setContactPin : api.setContactShield
    expect(call).toHaveBeenCalledWith(4, status, expect.any(String))
  })
})
