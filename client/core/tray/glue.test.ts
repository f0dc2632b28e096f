import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import * as api from '@/core/api/chat'
import { useChatStore } from '@/core/chat/store'
import { NotificationType } from '@/core/constants/notification'
import { RoomType } from '@/core/constants/room'
import { useSettingStore } from '@/core/setting/store'
import { useUserStore } from '@/core/user/store'
import { MAIN_CHANNEL, startTrayGlue } from './glue'

vi.mock('@/core/api/chat')
vi.mock('@/core/http/toast', () => ({ showErrorToast: vi.fn(), replaceErrorToasts: vi.fn(), closeAllToasts: vi.fn(), closeErrorToasts: vi.fn() }))

const ok = <T>(data: T) => ({ code: 20000, message: '', data })

/** A host whose windows answer like a 2× screen with the popup built; records every call. */
function installHost(label: string) {
  const calls: Array<[string, unknown]> = []
  const handlers = new Map<string, (payload: unknown) => void>()
  const answers: Record<string, unknown> = {
    'path|resolve_directory': '/opt/lumivale',
    'tray|get_by_id': 'tray_icon',
    'window|get_all_windows': ['main', 'msgbox'],
    'window|scale_factor': 2,
    'window|is_visible': false,
    'window|is_focused': false,
    'window|inner_size': { width: 480, height: 600 },
  }
  window.__LUMIVALE_HOST__ = {
    label,
    invoke: vi.fn(async (command: string, args?: object) => {
      calls.push([command, args])
      if (command === 'path|join')
        return (args as { paths: string[] }).paths.join('/')
      return answers[command] ?? null
    }),
    listen: vi.fn(async (event: string, handler: (payload: unknown) => void) => {
      handlers.set(event, handler)
      return () => handlers.delete(event)
    }),
    emit: vi.fn(async () => {}),
    emitTo: vi.fn(async () => {}),
  }
  return { calls, fire: (event: string, payload: unknown = null) => handlers.get(event)?.(payload), handlers }
}

const stops: Array<() => void> = []

async function setup(label: string, mode: NotificationType) {
  const host = installHost(label)
  const user = useUserStore()
  user.token = 'tok'
  user.userInfo = { ...user.userInfo, id: '100' }
  useSettingStore().settingPage.notificationType = mode
  const chat = useChatStore()
  chat.refreshContact({ roomId: 4, type: RoomType.GROUP, name: 'g', avatar: '', text: '', activeTime: 1, unreadCount: 2, saveTime: Date.now() })
  const router = createRouter({ history: createMemoryHistory(), routes: ['/', '/friend'].map(path => ({ path, component: {} })) })
  stops.push(await startTrayGlue(router))
  return { ...host, chat, router }
}

const called = (calls: Array<[string, unknown]>, command: string) => calls.filter(([name]) => name === command).map(([, args]) => args)

beforeEach(() => {
  vi.clearAllMocks()
  localStorage.clear()
  setActivePinia(createPinia())
  vi.mocked(api.markRoomRead).mockResolvedValue(ok(null))
  vi.spyOn(console, 'warn').mockImplementation(() => {})
  // The screen of the document, in logical pixels: 1600 × 1000 without any bar.
  vi.spyOn(window, 'screen', 'get').mockReturnValue({ width: 1600, height: 1000, availWidth: 1600, availHeight: 1000 } as Screen)
})
afterEach(() => {
  stops.splice(0).forEach(stop => stop())
  delete window.__LUMIVALE_HOST__
  vi.restoreAllMocks()
})

describe('tray glue', () => {
  it.each(['login', 'setting', 'msgbox', 'extend'])('the %s document leaves the tray, its events and the popup alone', async (label) => {
    const { calls, handlers } = await setup(label, NotificationType.TRAY)
    expect(calls).toEqual([])
    expect(handlers.size).toBe(0)
  })

  it('in the main document it sets the icon and places the popup by the cursor in physical pixels', async () => {
    const { calls, fire } = await setup('main', NotificationType.TRAY)
    expect(called(calls, 'tray|set_icon')[0]).toEqual({ id: 'tray_icon', icon: '/opt/lumivale/icons/icon.png' })
    // Top right corner of a 3200 × 2000 physical screen: the popup's right edge meets the screen's.
    fire('tray_mouseenter', { x: 3150, y: 20 })
    await vi.waitFor(() => expect(called(calls, 'window|show')).toEqual([{ label: 'msgbox' }]))
    expect(called(calls, 'window|set_position')).toEqual([{ label: 'msgbox', value: { x: 1360, y: 0 } }])
  })

  it.each([
    ['tray mode: the popup shows and its request opens the room, reported read', NotificationType.TRAY, [{ label: 'msgbox' }], '/', [[4, 'tok']]],
    ['system mode: no popup and its requests are ignored', NotificationType.SYSTEM, [], '/friend', []],
  ])('%s', async (_, mode, popupShows, path, reads) => {
    const { router, calls, fire } = await setup('main', mode)
    await router.push('/friend')
    fire('tray_mouseenter', { x: 100, y: 100 })
    const popup = new BroadcastChannel(MAIN_CHANNEL)
    popup.postMessage({ type: 'readContact', data: { roomId: 4, name: 'g', avatar: '', text: '', unreadCount: 2 } })
    await new Promise(resolve => setTimeout(resolve, 50))
    popup.close()
    expect(called(calls, 'window|show').filter(args => (args as { label: string }).label === 'msgbox')).toEqual(popupShows)
    expect(router.currentRoute.value.path).toBe(path)
    expect(vi.mocked(api.markRoomRead).mock.calls).toEqual(reads)
  })
})
