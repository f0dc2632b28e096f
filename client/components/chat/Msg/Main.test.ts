import type { ChatMessage } from '@/core/chat/types'
import { flushPromises, mount } from '@vue/test-utils'
import { ElMessage } from 'element-plus'
import { createPinia, setActivePinia } from 'pinia'
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import * as api from '@/core/api/chat'
import { eventBus } from '@/core/bus/event-bus'
import { mergeContact } from '@/core/chat/contact-merge'
import { useChatStore } from '@/core/chat/store'
import { BusEvent } from '@/core/constants/bus-event'
import { BaseUrlImg } from '@/core/constants/endpoints'
import { AiReplyStatusEnum, MessageType } from '@/core/constants/message'
import { ChatRoomRoleEnum, RoomType } from '@/core/constants/room'
import { useGroupStore } from '@/core/group/store'
import { useUserStore } from '@/core/user/store'
import { imageViewer } from '../../common/image-viewer-state'
import ChatMsgMain from './Main.vue'

vi.mock('@/core/api/chat')

const ME = '100'
const BOB = '200'
const SENT = new Date(2026, 4, 3, 10, 0).getTime()

function record(id: number, type: MessageType | undefined, content: string, body?: object, from = BOB): ChatMessage {
  return {
    fromUser: { userId: from, nickName: from === ME ? 'Alice' : 'Bob', avatar: '' },
    message: { id, roomId: 1, sendTime: SENT + id * 1000, type: type as MessageType, content, body: body as ChatMessage['message']['body'] },
  }
}

function setup() {
  setActivePinia(createPinia())
  const user = useUserStore()
  user.userInfo = { ...user.userInfo, id: ME }
  const chat = useChatStore()
  chat.contactMap[1] = mergeContact(undefined, { roomId: 1, type: RoomType.SELF, name: 'Bob', avatar: '', text: '', activeTime: 1, unreadCount: 0 })
  chat.theRoomId = 1
  return chat
}

function draw(message: ChatMessage, previous?: ChatMessage, stubs: Record<string, boolean> = {}) {
  const page = { render: () => null }
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/:any(.*)*', component: page }] })
  return mount(ChatMsgMain, { props: { record: message, index: 1, previous }, global: { plugins: [router], stubs }, attachTo: document.body })
}

beforeEach(() => {
  document.body.innerHTML = ''
  localStorage.clear()
  // Opening the room loads its first page; these cases draw records they make themselves.
  vi.mocked(api.getMessagePage).mockResolvedValue({ code: 20000, message: '', data: { list: [], isLast: true } })
  vi.mocked(api.markRoomRead).mockResolvedValue({ code: 20000, message: '', data: null })
})

describe('each message type is drawn by its body', () => {
  it.each<[string, MessageType | undefined, string, object | undefined, string, string]>([
    ['text', MessageType.TEXT, '周六见！', undefined, '.msg-frame .msg-text', '周六见！'],
    ['a record without type, as text', undefined, 'plain', undefined, '.msg-frame .msg-text', 'plain'],
    ['file', MessageType.FILE, '', { url: 'file/demo/notes.txt', fileName: 'notes.txt', size: 2048, mimeType: 'text/plain' }, '.msg-file', 'notes.txt2.00 KB'],
    ['file without a name', MessageType.FILE, '', { url: 'file/demo/plan.pdf', size: 10 }, '.msg-file-name', 'plan.pdf'],
    ['voice', MessageType.SOUND, '', { url: 'audio/v.webm', second: 75 }, '.msg-sound', '1\'15"'],
    ['video', MessageType.VIDEO, '上次爬山的视频', { url: 'video/v.mp4', duration: 65, thumbUrl: 'image/c.png' }, '.msg-video-clock', '01:05'],
    ['audio call', MessageType.RTC, '通话时长 01:00', { type: 1 }, '.msg-rtc', '通话时长 01:00'],
    ['question to one robot', MessageType.AI_CHAT, '用一句话介绍岚讯', { robotInfo: { nickname: '岚AI', avatar: '' } }, '.msg-ai-ask', '用一句话介绍岚讯岚AI'],
    ['group notice to everyone', MessageType.GROUP_NOTICE, '周六爬山', { noticeAll: 1 }, '.msg-group-notice', '群通知@所有人周六爬山'],
    ['recall notice, outside the frame', MessageType.RECALL, '"Bob"撤回了一条消息', undefined, '.msg-center-text', '"Bob"撤回了一条消息'],
    ['delete notice, outside the frame', MessageType.DELETE, '我删除了一条消息', undefined, '.msg-center-text', '我删除了一条消息'],
    ['system notice, outside the frame', MessageType.SYSTEM, 'Carol 加入了群聊', undefined, '.msg-center-text', 'Carol 加入了群聊'],
    ['emoji, shown without the unsupported tag', MessageType.EMOJI, '🎉', undefined, '.msg-other', '🎉'],
    ['an unknown type, with the unsupported tag', 99 as MessageType, '新消息', undefined, '.msg-other', '新消息未适配该消息，请升级客户端查看'],
  ])('%s', (_, type, content, body, selector, text) => {
    setup()
    const wrapper = draw(record(5, type, content, body))
    expect(wrapper.find(selector).text().replace(/\s+/g, '')).toBe(text.replace(/\s+/g, ''))
    expect(wrapper.find('.msg-frame').exists()).toBe(!selector.startsWith('.msg-center-text'))
  })

  it('marks own messages for the mirrored layout', () => {
    setup()
    expect(draw(record(5, MessageType.TEXT, 'mine', {}, ME)).find('.msg-frame').classes()).toContain('self')
    expect(draw(record(6, MessageType.TEXT, 'theirs')).find('.msg-frame').classes()).not.toContain('self')
  })

  it('draws a time label only after a gap of more than five minutes', () => {
    setup()
    const first = record(1, MessageType.TEXT, 'a')
    const close = { ...record(2, MessageType.TEXT, 'b'), message: { ...record(2, MessageType.TEXT, 'b').message, sendTime: first.message.sendTime + 300_000 } }
    const later = { ...close, message: { ...close.message, sendTime: first.message.sendTime + 300_001 } }
    expect(draw(close, first).find('.msg-time').exists()).toBe(false)
    expect(draw(later, first).find('.msg-time').exists()).toBe(true)
  })
})

describe('text bodies', () => {
  it('links mentions and addresses and tells the user about a mention of them', () => {
    setup()
    const wrapper = draw(record(5, MessageType.TEXT, '@Alice 看 https://example.com/trail', {
      mentionList: [{ uid: ME, displayName: '@Alice' }],
      urlContentMap: { 'https://example.com/trail': { url: 'https://example.com/trail', title: '山路' } },
    }))
    expect(wrapper.find('.message-mention').attributes('title')).toBe('前往 @Alice 的主页')
    expect(wrapper.find('.message-link').attributes('title')).toBe('山路 (https://example.com/trail)')
    expect(wrapper.text()).toContain('有人@我')
    expect(wrapper.find('.preview-url-title').text()).toBe('山路')
  })

  it('shows the reply line with the first 50 characters and asks the list to jump', () => {
    const chat = setup()
    const jump = vi.spyOn(chat, 'scrollReplyMsg')
    const wrapper = draw(record(5, MessageType.TEXT, '这张拍得真好！', {
      reply: { id: 3, uid: BOB, nickName: 'Bob', type: MessageType.IMG, canCallback: 1, gapCount: 2, body: `[图片] ${'山'.repeat(60)}` },
    }))
    const line = wrapper.find('.msg-reply-line')
    expect(line.text()).toBe(`Bob : [图片] ${'山'.repeat(45)}`)
    void line.trigger('click')
    expect(jump).toHaveBeenCalledWith(3, 2)
  })
})

describe('media bodies', () => {
  it('sizes a picture and opens the viewer on every picture of the room, at this one', async () => {
    const chat = setup()
    await flushPromises()
    const pictures = [record(1, MessageType.IMG, '', { url: 'image/a.png', width: 60, height: 40 }), record(2, MessageType.TEXT, 'x'), record(3, MessageType.IMG, '', { url: 'image/b.png' })]
    pictures.forEach(chat.appendMsg)
    const wrapper = draw(pictures[0])
    const image = wrapper.find('img.msg-img')
    expect(image.attributes('style')).toContain('width: 240px; height: 160px')
    await image.trigger('click')
    expect([imageViewer.visible, imageViewer.urls, imageViewer.index]).toEqual([true, [`${BaseUrlImg}image/a.png`, `${BaseUrlImg}image/b.png`], 0])
  })

  it('asks the player to play a video from where the pointer is', async () => {
    setup()
    const heard = vi.fn()
    eventBus.on(BusEvent.VIDEO_READY, heard)
    const wrapper = draw(record(5, MessageType.VIDEO, '', { url: 'video/v.mp4', thumbUrl: 'image/c.png', thumbWidth: 1, thumbHeight: 1, duration: 12 }))
    await wrapper.find('.msg-video').trigger('click', { clientX: 30, clientY: 40 })
    eventBus.off(BusEvent.VIDEO_READY, heard)
    expect(heard).toHaveBeenCalledWith({
      type: 'play',
      payload: { url: `${BaseUrlImg}video/v.mp4`, cover: `${BaseUrlImg}image/c.png`, width: 1, height: 1, duration: 12, x: 30, y: 40 },
    })
    expect(wrapper.find('.msg-video').attributes('style')).toContain('width: 40px; height: 40px')
  })
})

describe('recall notice', () => {
  it.each([
    ['a recalled text goes back into the composer', MessageType.TEXT, '再说一遍', [{ type: 'update', payload: '再说一遍' }, { type: 'focus' }], undefined],
    ['other recalled kinds cannot be edited', MessageType.IMG, '图', [], '非文字部分暂不支持重新编辑！'],
  ])('%s', async (_, type, content, forms, warning) => {
    const chat = setup()
    const warn = vi.spyOn(ElMessage, 'warning').mockImplementation(() => ({ close: () => {} }) as never)
    chat.setRecallMsg(record(5, type, content, {}, ME))
    const heard: unknown[] = []
    const listen = (form: unknown) => heard.push(form)
    eventBus.on(BusEvent.MSG_FORM, listen)
    const wrapper = draw(record(5, MessageType.RECALL, '我撤回了一条消息', undefined, ME))
    await wrapper.find('.msg-re-edit').trigger('click')
    eventBus.off(BusEvent.MSG_FORM, listen)
    expect(heard).toEqual(forms)
    if (warning)
      expect(warn).toHaveBeenCalledWith(warning)
    else
      expect(warn).not.toHaveBeenCalled()
  })

  it('offers re-editing only on the room\'s latest own recall', () => {
    const chat = setup()
    chat.setRecallMsg(record(6, MessageType.TEXT, 'newer', {}, ME))
    expect(draw(record(5, MessageType.RECALL, '我撤回了一条消息', undefined, ME)).find('.msg-re-edit').exists()).toBe(false)
  })
})

describe('reactions', () => {
  it('draws one pill per reaction with a count, marks the user\'s, and toggles on click', async () => {
    const chat = setup()
    const toggle = vi.spyOn(chat, 'toggleMsgReaction').mockResolvedValue()
    const message = record(5, MessageType.TEXT, 'nice')
    message.message.reactions = [
      { emojiType: 'heart', count: 2, userIds: [ME, BOB] },
      { emojiType: 'fire', count: 0, userIds: [] },
      { emojiType: 'thumbs_up', count: 1, userIds: [BOB], isCurrentUser: false },
    ]
    const wrapper = draw(message)
    const pills = wrapper.findAll('.reaction-pill')
    expect(pills.map(pill => [pill.attributes('aria-label'), pill.text(), pill.classes('mine')])).toEqual([['爱心', '2', true], ['点赞', '1', false]])
    await pills[0].trigger('click')
    // The tool bar is built only while the pointer is over the message.
    expect(wrapper.find('.reaction-tool-bar').exists()).toBe(false)
    await wrapper.find('.msg-frame').trigger('mouseenter')
    await wrapper.find('.reaction-tool-bar button[title="点赞"]').trigger('click')
    expect(toggle.mock.calls.map(([, key]) => key)).toEqual(['heart', 'thumbs_up'])
  })

  it('keeps the tool bar while its picker is open, and drops it once both pointer and picker are gone', async () => {
    setup()
    // The picker reports opening and closing from its transitions.
    const wrapper = draw(record(5, MessageType.TEXT, 'x'), undefined, { transition: false })
    const frame = wrapper.find('.msg-frame')
    await frame.trigger('mouseenter')
    await wrapper.find('.reaction-tool-bar button[title="更多表情"]').trigger('click')
    const picker = () => document.querySelector('.reaction-panel')?.closest('.el-popper')
    await vi.waitFor(() => expect(picker()?.getAttribute('aria-hidden')).toBe('false'))
    await frame.trigger('mouseleave')
    expect(wrapper.find('.reaction-tool-bar').exists()).toBe(true)
    document.body.click()
    await vi.waitFor(() => expect(wrapper.find('.reaction-tool-bar').exists()).toBe(false))
  })

  it('offers no reactions in an AI room', async () => {
    const chat = setup()
    chat.contactMap[1].type = RoomType.AI_CHAT
    const wrapper = draw(record(5, MessageType.TEXT, 'x'))
    await wrapper.find('.msg-frame').trigger('mouseenter')
    expect(wrapper.find('.reaction-tool-bar').exists()).toBe(false)
  })
})

describe('role badges beside the sender', () => {
  const members = [
    { userId: ME, nickName: 'Alice', avatar: '', role: ChatRoomRoleEnum.OWNER },
    { userId: BOB, nickName: 'Bob', avatar: '', role: ChatRoomRoleEnum.ADMIN },
    { userId: '300', nickName: 'Carol', avatar: '', role: ChatRoomRoleEnum.MEMBER },
  ]

  async function groupRoom(type = RoomType.GROUP) {
    const chat = setup()
    chat.contactMap[1].type = type
    vi.mocked(api.getGroupMembers).mockResolvedValue({ code: 20000, message: '', data: members })
    const group = useGroupStore()
    await group.memberList(1).ensure()
    return group
  }

  const badgeOf = (from: string) => draw(record(5, MessageType.TEXT, 'x', undefined, from)).find('.msg-role')

  it.each([[ME, '群主'], [BOB, '管理员']])('a group shows the role of %s: %s', async (from, text) => {
    await groupRoom()
    expect(badgeOf(from).text()).toBe(text)
  })

  it.each([
    ['a plain member', RoomType.GROUP, '300'],
    ['a member the list does not know', RoomType.GROUP, '999'],
    ['a private room', RoomType.SELF, BOB],
  ])('none for %s', async (_, type, from) => {
    await groupRoom(type)
    expect(badgeOf(from).exists()).toBe(false)
  })

  it('follows a role change in the room\'s member list', async () => {
    const group = await groupRoom()
    const wrapper = draw(record(5, MessageType.TEXT, 'x', undefined, '300'))
    group.setMemberRole(1, '300', ChatRoomRoleEnum.ADMIN)
    await flushPromises()
    expect(wrapper.find('.msg-role').text()).toBe('管理员')
    group.setMemberRole(1, '300', ChatRoomRoleEnum.MEMBER)
    await flushPromises()
    expect(wrapper.find('.msg-role').exists()).toBe(false)
  })
})

describe('answers of robots', () => {
  const long = '答'.repeat(201)

  it.each([
    ['a long finished answer starts folded', AiReplyStatusEnum.FINISHED, long, '', true, '展开'],
    ['a short answer is open with no toggle', AiReplyStatusEnum.FINISHED, '短', '', false, undefined],
    ['an answer still arriving cannot fold', AiReplyStatusEnum.IN_PROGRESS, long, '', false, undefined],
  ])('%s', (_, status, content, reasoning, collapsed, toggle) => {
    setup()
    const wrapper = draw(record(5, MessageType.AI_CHAT_REPLY, content, { status, reasoningContent: reasoning }))
    expect(wrapper.find('.msg-ai-answer').classes('collapsed')).toBe(collapsed)
    expect(wrapper.find('.msg-ai-toggle').exists() ? wrapper.find('.msg-ai-toggle').text() : undefined).toBe(toggle)
  })

  it('shows the reasoning open, with its light pulsing, while thinking', () => {
    setup()
    const wrapper = draw(record(5, MessageType.AI_CHAT_REPLY, '', { status: AiReplyStatusEnum.IN_PROGRESS, reasoningContent: '先想想' }))
    expect(wrapper.find('.msg-ai-reasoning').classes('open')).toBe(true)
    expect(wrapper.find('.msg-ai-reasoning .pulsing').exists()).toBe(true)
    expect(wrapper.find('.msg-ai-answer').exists()).toBe(false)
  })

  it.each([
    ['the asker sees "继续"', ME, true],
    ['others do not', BOB, false],
  ])('%s on an answer cut at its maximum length', (_, asker, shown) => {
    setup()
    const wrapper = draw(record(5, MessageType.AI_CHAT_REPLY, '…', {
      status: AiReplyStatusEnum.COTINUE,
      reply: { id: 4, uid: asker, nickName: 'x', type: MessageType.AI_CHAT, canCallback: 1, gapCount: 0, body: 'q' },
    }))
    expect(wrapper.find('.msg-ai-continue').exists()).toBe(shown)
  })
})
