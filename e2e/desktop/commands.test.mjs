import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { startHost } from '../support/host.mjs'
import { waitFor } from '../support/process.mjs'

const closeNotice = '关闭请求，窗口将最小化而不是关闭。'

describe('desktop host: native commands and window behaviour', () => {
  let host
  let login
  const invoke = (command, args) => login.evaluate(
    (c, a) => window.__LUMIVALE_HOST__.invoke(c, a).then(value => ({ value }), error => ({ error })),
    command,
    args,
  )

  before(async () => {
    host = await startHost({ client: 'blank' })
    login = await host.page(url => url.startsWith(`${host.origin}/login`))
    await login.waitForFunction(() => document.readyState === 'complete')
  })

  after(async () => {
    await host?.stop()
  })

  it('create_window builds main and msgbox by their recipes, hidden, and reports the call', async () => {
    assert.deepEqual(await invoke('create_window', { label: 'main', url: '/ignored', title: 'ignored' }), { value: null })
    assert.deepEqual(await invoke('create_window', { label: 'msgbox', url: '/msgbox', title: '岚讯 - 消息' }), { value: null })
    await host.page(url => url === `${host.origin}/`)
    await host.page(url => url === `${host.origin}/msg`)
    assert.match(host.output.stdout, /创建窗口：ignored, \/ignored/)
    assert.deepEqual(await invoke('window|title', { label: 'main' }), { value: '岚讯' })
    assert.deepEqual(await invoke('window|title', { label: 'msgbox' }), { value: '消息通知' })
    assert.deepEqual(await invoke('window|is_always_on_top', { label: 'msgbox' }), { value: true })
    assert.deepEqual(await invoke('window|get_all_windows'), { value: ['login', 'main', 'msgbox'] })
  })

  it('create_window refuses a label that exists and leaves that window as it was', async () => {
    const before = await invoke('window|inner_size', { label: 'main' })
    const answer = await invoke('create_window', { label: 'main', url: '/', title: '岚讯' })
    assert.equal(answer.error, 'a window with label `main` already exists')
    assert.deepEqual(await invoke('window|inner_size', { label: 'main' }), before)
    assert.deepEqual(await invoke('window|get_all_windows'), { value: ['login', 'main', 'msgbox'] })
  })

  it('create_window builds nothing for other labels and an extension window at the given route', async () => {
    assert.deepEqual(await invoke('create_window', { label: 'setting', url: '/desktop/setting', title: 'x' }), { value: null })
    assert.deepEqual(await invoke('create_window', { label: 'extend', url: '/extend/demo', title: '扩展', shadow: false }), { value: null })
    await host.page(url => url === `${host.origin}/extend/demo`)
    assert.deepEqual(await invoke('window|title', { label: 'extend' }), { value: '扩展' })
    assert.ok(!(await host.pageUrls()).some(u => u.includes('/desktop/setting')))
    assert.match((await invoke('create_window', { label: 'main' })).error, /missing required key url/)
  })

  it('close requests: main hides with the notice, msgbox stays with the notice, login stays silently, extend closes', async () => {
    await invoke('window|show', { label: 'main' })
    assert.deepEqual(await invoke('window|is_visible', { label: 'main' }), { value: true })
    const notices = () => host.output.stdout.split(closeNotice).length - 1
    const before = notices()
    await invoke('window|close', { label: 'main' })
    assert.deepEqual(await invoke('window|is_visible', { label: 'main' }), { value: false })
    await invoke('window|close', { label: 'msgbox' })
    await invoke('window|close', { label: 'login' })
    assert.equal(notices(), before + 2)
    assert.deepEqual(await invoke('window|is_visible', { label: 'login' }), { value: true })
    await invoke('window|close', { label: 'extend' })
    await waitFor(async () => !(await host.pageUrls()).includes(`${host.origin}/extend/demo`), { what: 'extend closed' })
    assert.deepEqual(await invoke('window|get_all_windows'), { value: ['login', 'main', 'msgbox'] })
  })

  it('a second start brings the hidden main window back', async () => {
    const { result } = await host.startAgain()
    assert.equal(result?.code, 0)
    await waitFor(async () => (await invoke('window|is_visible', { label: 'main' })).value === true, { what: 'main shown' })
  })

  it('animate_window_resize reaches the target in eased steps and keeps the window in place', async () => {
    const position = await invoke('window|outer_position', { label: 'login' })
    const started = Date.now()
    assert.deepEqual(await invoke('animate_window_resize', { windowLabel: 'login', toWidth: 500, toHeight: 600, duration: 160, steps: 12 }), { value: null })
    assert.ok(Date.now() - started >= 150, 'the animation pauses between steps')
    assert.deepEqual(await invoke('window|inner_size', { label: 'login' }), { value: { width: 500, height: 600 } })
    assert.deepEqual(await invoke('window|outer_position', { label: 'login' }), position)
    assert.deepEqual(await invoke('animate_window_resize', { windowLabel: 'login', toWidth: 340, toHeight: 472, steps: 0, duration: 0 }), { value: null })
    assert.deepEqual(await invoke('window|inner_size', { label: 'login' }), { value: { width: 340, height: 472 } })
    assert.deepEqual(await invoke('animate_window_resize', { windowLabel: 'nope', toWidth: 1, toHeight: 1 }), { error: '找不到窗口: nope' })
    assert.match((await invoke('animate_window_resize', { windowLabel: 'login', toWidth: 1, toHeight: 1, steps: -1 })).error, /steps/)
  })

  it('exit_app ends the process with code 0', async () => {
    login.evaluate(() => window.__LUMIVALE_HOST__.invoke('exit_app')).catch(() => {})
    const result = await Promise.race([host.exited, new Promise(resolve => setTimeout(() => resolve(null), 10000))])
    assert.deepEqual(result && { code: result.code, signal: result.signal }, { code: 0, signal: null })
  })
})
