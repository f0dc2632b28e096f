import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import fs from 'node:fs/promises'
import { after, before, describe, it } from 'node:test'
import { apiBase } from '../support/service.mjs'
import { startSharedService } from '../support/users.mjs'

describe('browser: the settings pages', () => {
  let world
  let page
  let other

  const pathOf = p => new URL(p.url()).pathname
  const rootHasDark = p => p.evaluate(() => document.documentElement.classList.contains('dark'))
  const rootVariable = (p, name) => p.evaluate(n => getComputedStyle(document.documentElement).getPropertyValue(n).trim(), name)
  const storedPage = p => p.evaluate(() => JSON.parse(localStorage.getItem('setting:settingPage')))

  async function openSection(p, type, hash = '') {
    await p.goto(`${world.origin}/setting/${type}${hash}`)
    await p.locator(`.setting-menu-item.active[data-section="${type}"], .setting-page-title`).first().waitFor()
  }

  /** The confirmation box that is open, its text, and a way to answer it. */
  async function messageBox(p) {
    const box = p.locator('.el-message-box').last()
    await box.waitFor()
    return {
      text: (await box.locator('.el-message-box__message').textContent()).trim(),
      answer: async (label) => {
        await box.getByRole('button', { name: label, exact: true }).click()
        await box.waitFor({ state: 'hidden' })
      },
    }
  }

  before(async () => {
    world = await startSharedService('settings-e2e')
    page = await world.signIn('alice_demo', { width: 1280, height: 820 })
    // A second tab of the same browser shares the stored settings, as a second window does.
    other = await page.context().newPage()
    await other.setViewportSize({ width: 1280, height: 820 })
  })

  after(async () => {
    await world?.stop()
  })

  it('a wide window opens the first section; a narrow one shows the menu without shortcuts', async () => {
    await page.goto(`${world.origin}/setting`)
    await page.waitForURL(`${world.origin}/setting/notification`)
    await page.locator('.setting-page-title').getByText('通知').waitFor()
    assert.equal(await page.title(), '设置 - 岚讯 | 配置全局参数与偏好设置')

    await page.setViewportSize({ width: 420, height: 800 })
    await page.goto(`${world.origin}/setting`)
    await page.locator('.setting-menu-item').first().waitFor()
    assert.equal(pathOf(page), '/setting')
    const entries = await page.locator('.setting-menu-item').evaluateAll(items => items.map(item => item.dataset.section))
    assert.deepEqual(entries, ['notification', 'appearance', 'audio-device', 'function', 'storage', 'system'])
    // The shortcut page is hidden on narrow windows: its route shows the menu, nothing marked.
    await page.goto(`${world.origin}/setting/shortcut`)
    await page.locator('.setting-menu-item').first().waitFor()
    assert.equal(await page.locator('.setting-menu-item.active').count(), 0)
    assert.equal(await page.locator('.setting-shortcuts').count(), 0)
    await page.locator('.setting-menu-item[data-section="storage"]').click()
    await page.waitForURL(`${world.origin}/setting/storage`)
    await page.locator('.setting-page.open .setting-storage').waitFor()
    await page.setViewportSize({ width: 1280, height: 820 })
  })

  it('a link\'s fragment points at its control, also on a page the menu does not list', async () => {
    await openSection(page, 'tools', '#translation-target-lang')
    const target = page.locator('#translation-target-lang')
    await page.waitForFunction(() => document.getElementById('translation-target-lang')?.classList.contains('setting-hash-anim'))
    assert.ok(await target.isVisible())
    assert.equal(await page.locator('.setting-menu-item.active').count(), 0)
    await page.locator('.setting-page-title').getByText('翻译工具').waitFor()
    // The providers come from the service; the default choice is its first.
    await page.locator('.translation-tool').getByText('岚讯翻译').waitFor()
  })

  const sections = [
    ['notification', ['消息通知', '通话铃声', '默认铃声'], ['托盘']],
    ['appearance', ['主题定制', '系统', '日间', '夜间', '字体设置', '字体大小'], []],
    ['audio-device', ['麦克风权限', '默认麦克风', '测试麦克风', '自动检测新设备'], []],
    ['shortcut', ['全局快捷键', '消息快捷键', '切换主题', '关闭窗口', '最小化窗口', '发送消息', '换行输入', '切换会话'], []],
    ['function', ['流畅模式', '动画配置'], ['窗口阴影']],
    ['storage', ['缓存和文件', '存储配额', 'localStorage', 'sessionStorage', 'IndexedDB', '重置应用'], ['下载目录', '文件数据']],
    ['system', ['自启与更新', '关于更新', 'v1.0.0 更新日志'], ['开机自启', '检查更新']],
    ['tools', ['翻译厂商', '翻译目标语言', '流式翻译'], []],
  ]
  for (const [type, shown, absent] of sections) {
    it(`"${type}" shows its controls, and only the browser's`, async () => {
      await openSection(page, type)
      const content = page.locator('.setting-content')
      for (const text of shown)
        await content.getByText(text, { exact: true }).first().waitFor()
      const texts = await content.textContent()
      for (const text of absent)
        assert.ok(!texts.includes(text), `${type} shows "${text}" in a browser`)
    })
  }

  it('the colour mode, font size and notification mode reach another open window at once', async () => {
    await openSection(page, 'appearance')
    await other.goto(`${world.origin}/setting/notification`)
    await other.locator('.notification-type').waitFor()

    await page.locator('.color-mode').getByText('夜间', { exact: true }).click()
    await page.waitForFunction(() => document.documentElement.classList.contains('dark'))
    await other.waitForFunction(() => document.documentElement.classList.contains('dark'))

    const fontSize = page.locator('.font-size input')
    for (const [typed, kept] of [['20', '20'], ['25', '24'], ['9', '10'], ['18', '18']]) {
      await fontSize.fill(typed)
      await fontSize.press('Tab')
      assert.equal(await fontSize.inputValue(), kept, `typed ${typed}`)
      assert.equal((await storedPage(page)).fontSize.value, Number(kept))
    }
    await other.waitForFunction(() => getComputedStyle(document.documentElement).getPropertyValue('--font-size').trim() === '18px')

    await openSection(page, 'notification')
    await page.locator('.notification-type').getByText('关闭', { exact: true }).click()
    await other.locator('.notification-type .is-selected').getByText('关闭', { exact: true }).waitFor()
    assert.equal((await storedPage(other)).notificationType, 'close')

    await page.locator('.notification-type').getByText('系统', { exact: true }).click()
    await openSection(page, 'appearance')
    await page.locator('.color-mode').getByText('日间', { exact: true }).click()
    await other.waitForFunction(() => !document.documentElement.classList.contains('dark'))
  })

  it('a recorded shortcut works in another window; one in use is refused and the old one kept', async () => {
    // Without the animated switch a toggle takes effect at once, in a tab in front or not.
    await openSection(page, 'function')
    await page.locator('.animation-config').click()
    const animations = page.locator('.setting-animation-dialog')
    await animations.locator('[data-field="themeTransition"] .el-switch').click()
    assert.equal((await storedPage(page)).animation.themeTransition, false)
    assert.ok(await animations.locator('[data-field="listTransition"] .el-switch').evaluate(el => el.classList.contains('is-disabled')))
    await animations.locator('.el-dialog__headerbtn').click()
    await animations.waitFor({ state: 'hidden' })

    await openSection(page, 'shortcut')
    await other.goto(`${world.origin}/setting/system`)
    await other.locator('.setting-system').waitFor()
    const themeKeys = page.locator('[data-event="toggle-theme"] .shortcut-keys')
    const dialog = page.locator('.setting-shortcut-dialog')

    await themeKeys.click()
    await dialog.locator('.shortcut-display').click()
    await dialog.getByText('请按下快捷键...').waitFor()
    await page.keyboard.press('Control+w')
    await dialog.getByText('快捷键 "Ctrl + W" 已被使用').waitFor()
    assert.equal((await dialog.locator('.shortcut-display').textContent()).trim(), 'Alt + K')
    assert.ok(await dialog.locator('.shortcut-save').isDisabled())
    // The message input's Enter reaches the window's shortcuts too.
    await dialog.locator('.shortcut-display').click()
    await page.keyboard.press('Enter')
    await dialog.getByText('快捷键 "Enter" 已被使用').waitFor()

    await dialog.locator('.shortcut-display').click()
    await page.keyboard.press('Alt+t')
    assert.equal((await dialog.locator('.shortcut-display').textContent()).trim(), 'Alt + T')
    await dialog.locator('.shortcut-save').click()
    await dialog.waitFor({ state: 'hidden' })
    assert.deepEqual(await themeKeys.locator('kbd').allTextContents(), ['Alt', 'T'])

    // Keys reach the tab in front; the theme switch ignores requests in its first second.
    await other.bringToFront()
    await other.waitForTimeout(1100)
    const dark = await rootHasDark(other)
    await other.keyboard.press('Alt+k')
    await other.waitForTimeout(300)
    assert.equal(await rootHasDark(other), dark, 'the old combination no longer switches')
    await other.keyboard.press('Alt+t')
    await other.waitForFunction(was => document.documentElement.classList.contains('dark') !== was, dark)
    await other.keyboard.press('Alt+t')
    await other.waitForFunction(was => document.documentElement.classList.contains('dark') === was, dark)
    await page.bringToFront()
  })

  it('the ring-tone prompt refuses other addresses, turns the tone off when empty and takes web addresses', async () => {
    await openSection(page, 'notification')
    const bell = page.locator('#chat-bell')
    const answerPrompt = async (value) => {
      await bell.getByRole('button', { name: /^(更改|添加)$/ }).click()
      const box = page.locator('.setting-bell-prompt')
      await box.waitFor()
      assert.equal((await box.locator('.el-message-box__title').textContent()).trim(), '更改铃声')
      await box.locator('input').fill(value)
      await box.getByRole('button', { name: '确定', exact: true }).click()
      await box.waitFor({ state: 'hidden' })
    }
    const bellUrl = async () => (await storedPage(page)).rtcCallBellUrl

    await answerPrompt('ftp://example.com/ring.mp3')
    await page.getByText('请输入正确的铃声地址').waitFor()
    assert.equal(await bellUrl(), '/sound/bell.mp3')

    await answerPrompt('  ')
    await page.getByText('已关闭铃声！').waitFor()
    assert.equal(await bellUrl(), '')
    await bell.getByRole('button', { name: '添加', exact: true }).waitFor()
    assert.equal(await bell.getByRole('button', { name: '关闭', exact: true }).count(), 0)

    await answerPrompt('https://cdn.example.com/ring.mp3')
    await bell.getByText('自定义铃声').waitFor()
    assert.equal(await bellUrl(), 'https://cdn.example.com/ring.mp3')
    await bell.getByRole('button', { name: '恢复默认', exact: true }).click()
    await bell.getByText('默认铃声').waitFor()
    assert.equal(await bellUrl(), '/sound/bell.mp3')
  })

  it('the theme dialog previews, restores on cancel, refuses injected styles, exports and applies everywhere', async () => {
    await openSection(page, 'appearance')
    await page.locator('.color-mode').getByText('日间', { exact: true }).click()
    await page.waitForFunction(() => !document.documentElement.classList.contains('dark'))
    await other.goto(`${world.origin}/setting/notification`)
    await other.locator('.notification-type').waitFor()
    const dialog = page.locator('.setting-theme-dialog')
    const primary = p => rootVariable(p, '--el-color-primary')
    const openDialog = async () => {
      await page.locator('.theme-config-btn').click()
      await dialog.waitFor()
    }
    assert.equal(await primary(page), '#5d33f6')

    await openDialog()
    await dialog.locator('[data-theme="rose-dawn"]').click()
    await page.waitForFunction(() => getComputedStyle(document.documentElement).getPropertyValue('--el-color-primary').trim() === '#e11d48')
    await dialog.getByText('未保存').waitFor()
    assert.equal(await primary(other), '#5d33f6', 'a preview stays in its window')
    await dialog.locator('.el-dialog__headerbtn').click()
    await page.getByText('已取消主题更改').waitFor()
    assert.equal(await primary(page), '#5d33f6')

    await openDialog()
    const injected = JSON.stringify({ themeConfig: { preview: 'url(https://evil.example/x.png)', colors: { primary: { base: '#fff;}body{display:none' } } } })
    await dialog.locator('input[type="file"]').setInputFiles({ name: 'evil.json', mimeType: 'application/json', buffer: Buffer.from(injected) })
    await page.getByText('导入失败，请检查文件格式').waitFor()
    await dialog.locator('input[type="file"]').setInputFiles({ name: 'other.json', mimeType: 'application/json', buffer: Buffer.from('{"theme": {}}') })
    await page.getByText('无效的主题配置文件').waitFor()
    const imported = JSON.stringify({ selectedTheme: '', themeConfig: { key: '', name: '我的主题', colors: { primary: { base: '#123456', light: '#123456', dark: '#123456' } } } })
    await dialog.locator('input[type="file"]').setInputFiles({ name: 'mine.json', mimeType: 'application/json', buffer: Buffer.from(imported) })
    await page.getByText('主题配置已导入').waitFor()
    await page.waitForFunction(() => getComputedStyle(document.documentElement).getPropertyValue('--el-color-primary').trim() === '#123456')
    await dialog.locator('.custom-mark').waitFor()

    const download = page.waitForEvent('download')
    await dialog.locator('.theme-export').click()
    const file = await download
    assert.equal(file.suggestedFilename(), 'vorn-theme-config.json')
    const text = await fs.readFile(await file.path(), 'utf8')
    assert.equal(text, JSON.stringify(JSON.parse(text), null, 2), 'indented by two spaces')
    assert.deepEqual(JSON.parse(text).themeConfig.colors.primary, { base: '#123456', light: '#123456', dark: '#123456' })
    await page.getByText('主题配置已导出').waitFor()

    await dialog.locator('.theme-apply').click()
    await page.getByText('主题已应用').waitFor()
    await dialog.waitFor({ state: 'hidden' })
    await other.waitForFunction(() => getComputedStyle(document.documentElement).getPropertyValue('--el-color-primary').trim() === '#123456')

    await openDialog()
    await dialog.locator('.theme-reset').click()
    await dialog.locator('.theme-apply').click()
    await other.waitForFunction(() => getComputedStyle(document.documentElement).getPropertyValue('--el-color-primary').trim() === '#5d33f6')
  })

  it('the update log pages through the service, newest first', async () => {
    await openSection(page, 'system')
    const asked = []
    // The service pages by two here, so that three releases make two pages.
    await page.route(`${apiBase}res/app/version/*/10`, async (route) => {
      const request = route.request()
      asked.push({ url: request.url(), body: request.postDataJSON() })
      await route.continue({ url: request.url().replace(/\/10$/, '/2') })
    })
    await page.locator('.version-log-link').click()
    const dialog = page.locator('.setting-version-dialog')
    await dialog.getByText('没有更多了').waitFor()
    const versions = await dialog.locator('.version-item').evaluateAll(items => items.map(item => item.dataset.version))
    assert.deepEqual(versions, ['1.0.0', '0.9.5', '0.9.0'])
    assert.deepEqual(asked.map(({ url }) => new URL(url).pathname), ['/api/res/app/version/1/10', '/api/res/app/version/2/10'])
    assert.deepEqual(asked[0].body, { timeSortKey: 'create', timeSort: 'desc' })
    await dialog.locator('[data-version="1.0.0"]').getByText('当前').waitFor()
    await dialog.locator('[data-version="1.0.0"]').getByText('更多').click()
    const notice = page.locator('.setting-notice-dialog')
    await notice.getByText('感谢每一位参与测试的朋友').waitFor()
    await notice.getByRole('button', { name: '我知道了 🎉' }).click()
    await dialog.getByRole('button', { name: '关\u00A0闭' }).click()
    await page.unroute(`${apiBase}res/app/version/*/10`)
  })

  it('storage clears ask first, say what is lost and count what they cleared; clearing local storage signs out', async () => {
    await page.evaluate(async () => {
      for (const name of ['a', 'b', 'c'])
        sessionStorage.setItem(`test-${name}`, name)
      await (await caches.open('one')).put('/one', new Response('x'.repeat(100)))
      await (await caches.open('two')).put('/two', new Response('y'))
    })
    await openSection(page, 'storage')
    const row = kind => page.locator(`[data-storage="${kind}"]`)
    await row('session').getByText('(3 项)').waitFor()
    await row('cache').getByText('(2 项)').waitFor()
    await row('cache').getByText('101 B').waitFor()

    await row('session').getByRole('button', { name: '清理' }).click()
    const cancelled = await messageBox(page)
    assert.match(cancelled.text, /3 个 sessionStorage 项目/)
    await cancelled.answer('取消')
    assert.equal(await page.evaluate(() => sessionStorage.length), 3)

    await row('session').getByRole('button', { name: '清理' }).click()
    await (await messageBox(page)).answer('确定')
    await page.getByText('已清理 3 个 sessionStorage 项目').waitFor()
    assert.equal(await page.evaluate(() => sessionStorage.length), 0)
    assert.ok(await row('session').getByRole('button', { name: '清理' }).isDisabled())

    await row('cache').getByRole('button', { name: '清理' }).click()
    await (await messageBox(page)).answer('确定')
    await page.getByText('已清理 2 个缓存').waitFor()
    assert.deepEqual(await page.evaluate(() => caches.keys()), [])

    await page.locator('.storage-refresh').click()
    await page.getByText('刷新成功！').waitFor()
    const count = await page.evaluate(() => localStorage.length)
    await row('local').getByText(`(${count} 项)`).waitFor()
    await row('local').getByRole('button', { name: '清理' }).click()
    const local = await messageBox(page)
    assert.match(local.text, new RegExp(`${count} 个 localStorage 项目`))
    assert.match(local.text, /退出登录/)
    await local.answer('确定')
    await page.getByText(`已清理 ${count} 个 localStorage 项目`).waitFor()
    await page.waitForURL(`${world.origin}/login`)
    await other.reload()
    await other.waitForURL(`${world.origin}/login`)
  })
})
