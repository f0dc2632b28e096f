import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it } from 'vitest'
import { useUserStore } from '@/core/user/store'
import MsgPage from './index.vue'

const stored = [
  { roomId: 1, name: '岚讯群', avatar: 'a/1.png', text: '晚上见', unreadCount: 2 },
  { roomId: 2, name: 'Bob', avatar: '', text: '', unreadCount: 3 },
]

let requests: unknown[] = []
let listener: BroadcastChannel

async function mountPopup({ list = stored as unknown[], applications = '' } = {}) {
  localStorage.setItem('unReadContactList', JSON.stringify(list))
  if (applications)
    localStorage.setItem('applyUnReadCount_100', applications)
  const pinia = createPinia()
  setActivePinia(pinia)
  useUserStore().userInfo.id = '100'
  const wrapper = mount(MsgPage, { global: { plugins: [pinia] } })
  await flushPromises()
  return wrapper
}

function texts(wrapper: Awaited<ReturnType<typeof mountPopup>>) {
  return wrapper.findAll('.msg-popup-row').map(row => ['.msg-popup-name', '.msg-popup-text', '.msg-popup-badge'].map(part => row.find(part).text()).join(' '))
}

/** Lets the broadcast channel deliver. */
const delivered = () => new Promise(resolve => setTimeout(resolve, 20))

beforeEach(() => {
  localStorage.clear()
  requests = []
  listener = new BroadcastChannel('main_channel')
  listener.onmessage = event => requests.push(event.data)
})
afterEach(() => listener.close())

describe('message popup page', () => {
  it.each([
    ['two conversations', {}, '新消息 (5)', ['岚讯群 晚上见 2', 'Bob 暂无消息 3'], '忽略全部'],
    ['friend applications only', { list: [], applications: '4' }, '新消息 (4)', ['新的好友申请 您有新的好友申请待处理 4'], '忽略全部'],
    ['nothing new', { list: [] }, '新消息 (0)', [], '暂无新消息'],
  ])('%s', async (_, data, header, rows, footer) => {
    const wrapper = await mountPopup(data)
    expect(wrapper.find('.msg-popup-header').text()).toBe(header)
    expect(texts(wrapper)).toEqual(rows)
    expect(wrapper.find('.msg-popup-footer').text()).toBe(footer)
  })

  it('follows the list another window rewrites', async () => {
    const wrapper = await mountPopup()
    const next = JSON.stringify([{ ...stored[1], unreadCount: 9 }])
    window.dispatchEvent(new StorageEvent('storage', { key: 'unReadContactList', newValue: next }))
    await flushPromises()
    expect(texts(wrapper)).toEqual(['Bob 暂无消息 9'])
    expect(wrapper.find('.msg-popup-header').text()).toBe('新消息 (9)')
  })

  it('a row asks the main window to open it and leaves the list; "忽略全部" empties it', async () => {
    const wrapper = await mountPopup()
    await wrapper.find('[data-room-id="2"]').trigger('click')
    await delivered()
    expect(requests).toEqual([{ type: 'readContact', data: stored[1] }])
    expect(texts(wrapper)).toEqual(['岚讯群 晚上见 2'])
    await wrapper.find('.msg-popup-ignore').trigger('click')
    await delivered()
    expect(requests.at(-1)).toEqual({ type: 'readAllContact' })
    expect(wrapper.find('.msg-popup-footer').text()).toBe('暂无新消息')
  })
})
