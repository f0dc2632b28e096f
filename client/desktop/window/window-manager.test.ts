import { ElMessageBox } from 'element-plus'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { CUSTOM_POPUP_DIALOG_ID } from '@/core/constants/ui'
import { useSettingWindow } from './setting-window'
import { closeWindow, createWindow, ensureLoginWindow, minimizeWindow, switchToMainWindow } from './window-manager'

/** A host with the given windows; `create_window` refuses a label that exists, as the host does. */
function hostWith(label: string, windows: string[]) {
  const open = new Set(windows)
  const invoke = vi.fn(async (command: string, args?: Record<string, unknown>) => {
    if (command === 'window|get_all_windows')
      return [...open]
    if (command === 'create_window' || command === 'window|create') {
      const created = (args?.options as { label?: string } | undefined)?.label ?? args?.label as string
      if (open.has(created))
        throw new Error(`window ${created} exists`)
      open.add(created)
      return null
    }
    if (command === 'window|destroy')
      open.delete(args?.label as string)
    return null
  })
  window.__LUMIVALE_HOST__ = { label, invoke: invoke as (command: string, args?: object) => Promise<unknown>, listen: vi.fn(async () => () => {}), emit: vi.fn(), emitTo: vi.fn() }
  return { invoke, open, commands: () => invoke.mock.calls.filter(([c]) => c !== 'window|get_all_windows').map(([c, a]) => [c, a?.label ?? (a?.options as { label?: string } | undefined)?.label]) }
}

beforeEach(() => {
  setActivePinia(createPinia())
  localStorage.clear()
  vi.spyOn(console, 'warn').mockImplementation(() => {})
})

afterEach(() => {
  delete window.__LUMIVALE_HOST__
})

describe('createWindow', () => {
  it('refuses an unknown label without asking the host', async () => {
    const host = hostWith('login', [])
    await expect(createWindow('foo')).resolves.toBe(false)
    expect(host.invoke).not.toHaveBeenCalled()
    expect(console.warn).toHaveBeenCalled()
  })

  it('builds by the table, with the shadow setting, and keeps given options for the new window', async () => {
    const host = hostWith('main', [])
    await expect(createWindow('extend', { url: '/extend/x', title: 'T', extra: 1 })).resolves.toBeNull()
    expect(host.invoke).toHaveBeenCalledWith('create_window', { label: 'extend', title: 'T', url: '/extend/x', shadow: true })
    expect(JSON.parse(localStorage.getItem('window_share_data')!)).toEqual({ url: '/extend/x', title: 'T', extra: 1 })
  })
})

describe('window switching', () => {
  it('with main already open, msgbox is still created and login destroyed', async () => {
    const host = hostWith('login', ['login', 'main'])
    await switchToMainWindow()
    expect([...host.open].sort()).toEqual(['main', 'msgbox'])
  })

  it.each([
    ['from the login window itself', 'login', ['login'], []],
    ['after sign-out in main', 'main', ['main', 'msgbox', 'setting'], [['create_window', 'login']]],
  ])('signed out %s: only login stays, and nothing fails on the way', async (_case, label, windows, creates) => {
    const host = hostWith(label, windows)
    await ensureLoginWindow({ shadow: false })
    await vi.waitFor(() => expect([...host.open]).toEqual(['login']))
    expect(host.commands().filter(([command]) => command === 'create_window')).toEqual(creates)
    expect(console.warn).not.toHaveBeenCalled()
  })

  it('in the login window\'s own start, waits for no answer of the host', async () => {
    const host = hostWith('login', ['login', 'main'])
    host.invoke.mockImplementation(() => new Promise(() => {}))
    await ensureLoginWindow({ shadow: false })
    expect(host.invoke.mock.calls.map(([command]) => command)).not.toContain('create_window')
  })
})

describe('minimizeWindow', () => {
  afterEach(() => {
    document.body.innerHTML = ''
  })

  it.each([
    ['no custom popup', undefined, true],
    ['a closed custom popup', 'false', true],
    ['an open custom popup', 'true', false],
  ])('with %s minimises: %s', async (_case, popupValue, minimised) => {
    if (popupValue !== undefined)
      document.body.innerHTML = `<div id="${CUSTOM_POPUP_DIALOG_ID}" data-model-value="${popupValue}"></div>`
    const host = hostWith('main', ['main'])
    await minimizeWindow()
    expect(host.invoke.mock.calls.some(([command]) => command === 'window|minimize')).toBe(minimised)
  })
})

describe('closeWindow', () => {
  it.each([
    ['main', [], false, [['window|hide', 'main']]],
    ['msgbox', [], false, [['window|hide', 'msgbox']]],
    ['setting', ['main', 'setting'], false, [['window|set_focus', 'main'], ['window|destroy', 'setting']]],
  ])('%s closes without asking', async (label, windows, _asked, commands) => {
    const host = hostWith(label, windows)
    const confirm = vi.spyOn(ElMessageBox, 'confirm')
    await closeWindow()
    expect(confirm).not.toHaveBeenCalled()
    expect(host.commands()).toEqual(commands)
  })

  it.each([
    ['login', false, '确定要关闭岚讯程序吗？', 'confirm', [['exit_app', undefined]]],
    ['login', false, '确定要关闭岚讯程序吗？', 'cancel', []],
    ['main', true, '确定要关闭岚讯程序吗？', 'confirm', [['exit_app', undefined]]],
    ['extend', false, '是否关闭当前窗口？', 'confirm', [['window|set_focus', 'main'], ['window|destroy', 'extend']]],
  ])('%s (force %s) asks "%s"; answering %s', async (label, force, question, answer, commands) => {
    const host = hostWith(label, ['main', label])
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockImplementation((async () => {
      if (answer !== 'confirm')
        throw answer
    }) as never)
    await closeWindow(force)
    expect(confirm).toHaveBeenCalledWith(question, '提示', expect.objectContaining({ confirmButtonText: '确定', cancelButtonText: '取消', center: true }))
    expect(host.commands()).toEqual(commands)
  })
})

describe('settings window', () => {
  it('is created once at the given route and brought forward afterwards', async () => {
    const host = hostWith('main', ['main'])
    const { open } = useSettingWindow()
    const created = await open({ url: '/desktop/setting' })
    expect(created).toMatchObject({ label: 'setting', url: '/desktop/setting', title: '岚讯 - 设置', width: 920, height: 820, minWidth: 920, minHeight: 820 })
    await expect(open({ url: '/desktop/setting' })).resolves.toBe(true)
    expect(host.commands().slice(1)).toEqual([['window|unminimize', 'setting'], ['window|show', 'setting'], ['window|set_focus', 'setting']])
  })

  it('is not opened in a browser or without a route', async () => {
    await expect(useSettingWindow().open({ url: '/desktop/setting' })).resolves.toBe(false)
    hostWith('main', [])
    await expect(useSettingWindow().open({})).resolves.toBe(false)
  })
})
