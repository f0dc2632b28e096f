import type { VersionNotice } from '@/core/api/version'
import { flushPromises, mount } from '@vue/test-utils'
import { ElMessageBox } from 'element-plus'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { useSettingStore } from '@/core/setting/store'
import SettingUpdater from './Updater.vue'

const DONT_REMIND_KEY = 'show-version-notify-dialog'
const IGNORE_KEY = 'setting:ignoreVersion'

function noticeOf(version: string): VersionNotice {
  return {
    id: 1,
    version,
    noticeSummary: '**修复** 若干问题',
    notice: '',
    isLatest: true,
    createTime: 0,
    updateTime: 0,
  }
}

/** The service answers the latest notice with this envelope (or fails on the network). */
function serviceAnswers(reply: { code: number, data: VersionNotice | null } | Error) {
  const fetchMock = vi.fn(async (url: string) => {
    if (!url.endsWith('/res/app/version/latest'))
      throw new Error(`unexpected request ${url}`)
    if (reply instanceof Error)
      throw reply
    return new Response(JSON.stringify({ message: '', ...reply }))
  })
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

const latestIs = (version: string) => serviceAnswers({ code: 20000, data: noticeOf(version) })

/** A desktop host reporting this program version. */
function desktopHost(version: string) {
  const invoke = vi.fn(async (command: string) => (command === 'app|version' ? version : null))
  window.__LUMIVALE_HOST__ = { label: 'main', invoke, listen: vi.fn(), emit: vi.fn(), emitTo: vi.fn() }
  return invoke
}

function onPlatform(platform: 'linux' | 'macos' | 'web') {
  const setting = useSettingStore()
  setting.appPlatform = platform
  setting.osType = platform
  return setting
}

async function mountBadge() {
  const wrapper = mount(SettingUpdater, { attachTo: document.body })
  await flushPromises()
  return wrapper
}

/** Opens the popover and returns its content, which lives outside the component's root. */
async function openNotice(wrapper: Awaited<ReturnType<typeof mountBadge>>) {
  await wrapper.find('.update-badge, .update-progress').trigger('click')
  await flushPromises()
  const content = document.querySelector<HTMLElement>('.update-notice')
  expect(content).not.toBeNull()
  return content!
}

const footerText = (content: HTMLElement) => content.querySelector('.update-footer')!.textContent!.replace(/\s+/g, ' ').trim()

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
})

afterEach(() => {
  delete window.__LUMIVALE_HOST__
  document.body.innerHTML = ''
})

describe('without a notice', () => {
  it.each([
    ['another result code', { code: 20003, data: noticeOf('2.0.0') }],
    ['an empty success', { code: 20000, data: null }],
    ['a network failure', new TypeError('Failed to fetch')],
  ] as const)('draws nothing after %s', async (_case, reply) => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    serviceAnswers(reply)
    const wrapper = await mountBadge()
    expect(wrapper.html()).not.toContain('setting-updater')
  })
})

describe('badge button', () => {
  it.each([
    [{ isCheckUpdatateLoad: true, isUpload: true }, '', 'i-solar:refresh-outline'],
    [{ isCheckUpdatateLoad: false, isUpload: true }, '新版本', 'i-solar:download-minimalistic-linear'],
    [{ isCheckUpdatateLoad: false, isUpload: false }, '更新内容', 'i-solar:archive-linear'],
  ])('with %o reads %j', async (state, text, icon) => {
    latestIs('9.9.9')
    const setting = onPlatform('linux')
    Object.assign(setting.appUploader, state)
    const wrapper = await mountBadge()
    const badge = wrapper.find('.update-badge')
    expect(badge.text()).toBe(text)
    expect(badge.find(`.${CSS.escape(icon)}`).exists()).toBe(true)
  })

  it('gives way to a progress bar with the download share while updating', async () => {
    latestIs('9.9.9')
    const setting = onPlatform('linux')
    Object.assign(setting.appUploader, { isUpdating: true, contentLength: 3 * 1024, downloaded: 1024 })
    const wrapper = await mountBadge()
    expect(wrapper.find('.update-badge').exists()).toBe(false)
    expect(wrapper.find('.update-progress').text()).toContain('33.33%')

    const content = await openNotice(wrapper)
    const ignore = content.querySelector<HTMLInputElement>('.ignore-version input')!
    expect(ignore.disabled).toBe(true)
    expect(content.querySelector('.update-now')!.textContent!.trim()).toBe('下载中...')
  })
})

describe('notice', () => {
  it('names the version, says whether it is the running one and links the release page', async () => {
    latestIs('v2.0.0')
    const invoke = desktopHost('1.0.0')
    onPlatform('linux')
    const wrapper = await mountBadge()
    const content = await openNotice(wrapper)

    expect(content.textContent).toContain('Lumivale')
    expect(content.textContent).toContain('v2.0.0 版本')
    expect(content.textContent).toContain('发现新版本，立即更新体验新功能 🎉')
    expect(content.querySelector('.notice-summary')!.innerHTML).toContain('<strong>修复</strong>')

    content.querySelector<HTMLElement>('.version-details')!.click()
    await flushPromises()
    expect(invoke).toHaveBeenCalledWith('opener|open_url', { url: expect.stringMatching(/\/versions\/v2\.0\.0$/) })
  })
})

describe('footer', () => {
  it.each([
    ['desktop, newer release', 'linux', '2.0.0', false, '忽略更新 立即更新'],
    ['desktop, running release', 'linux', '1.0.0', false, '操作 不再提示'],
    ['desktop, running release but an update offered', 'linux', '1.0.0', true, '忽略更新 立即更新'],
    ['browser, newer release', 'web', '2.0.0', false, '操作 不再提示'],
  ] as const)('%s: %j', async (_case, platform, latest, isUpload, expected) => {
    latestIs(latest)
    if (platform !== 'web')
      desktopHost('1.0.0')
    const setting = onPlatform(platform)
    setting.appUploader.isUpload = isUpload
    const content = await openNotice(await mountBadge())
    expect(footerText(content)).toBe(expected)
  })

  it('shows the installed line when the browser build is the announced one', async () => {
    latestIs(__APP_VERSION__)
    onPlatform('web')
    const content = await openNotice(await mountBadge())
    expect(content.textContent).toContain('新版本已更新，快去体验吧 🎉')
  })
})

describe('ignoring the announced version', () => {
  it('adds it to and removes it from the persisted list, keeping the others', async () => {
    latestIs('2.0.0')
    desktopHost('1.0.0')
    const setting = onPlatform('linux')
    setting.ignoreVersion = ['1.5.0']
    const content = await openNotice(await mountBadge())
    const ignore = content.querySelector<HTMLInputElement>('.ignore-version input')!
    expect(ignore.checked).toBe(false)

    ignore.click()
    await flushPromises()
    expect(JSON.parse(localStorage.getItem(IGNORE_KEY)!)).toEqual(['1.5.0', '2.0.0'])
    expect(setting.appUploader.ignoreVersion).toEqual(['1.5.0', '2.0.0'])

    ignore.click()
    await flushPromises()
    expect(JSON.parse(localStorage.getItem(IGNORE_KEY)!)).toEqual(['1.5.0'])
  })

  it('shows as checked when the list already holds it', async () => {
    latestIs('2.0.0')
    desktopHost('1.0.0')
    onPlatform('linux').ignoreVersion = ['2.0.0']
    const content = await openNotice(await mountBadge())
    expect(content.querySelector<HTMLInputElement>('.ignore-version input')!.checked).toBe(true)
  })
})

describe('do not remind', () => {
  it('hides the badge for this build and stays hidden after a remount', async () => {
    latestIs('1.0.0')
    desktopHost('1.0.0')
    onPlatform('linux')
    const wrapper = await mountBadge()
    const content = await openNotice(wrapper)
    content.querySelector<HTMLInputElement>('.dont-remind input')!.click()
    await flushPromises()

    expect(localStorage.getItem(DONT_REMIND_KEY)).toBe('1.0.0_ignore')
    expect(wrapper.find('.setting-updater').exists()).toBe(false)
    wrapper.unmount()

    const again = await mountBadge()
    expect(again.find('.setting-updater').exists()).toBe(false)
  })

  it('does not hold for another build', async () => {
    localStorage.setItem(DONT_REMIND_KEY, '0.9.0_ignore')
    latestIs('1.0.0')
    desktopHost('1.0.0')
    onPlatform('linux')
    const wrapper = await mountBadge()
    expect(wrapper.find('.update-badge').exists()).toBe(true)
  })
})

describe('update now', () => {
  it.each([
    ['macOS, confirmed', 'macos', 'confirm', true, true],
    ['macOS, cancelled', 'macos', 'cancel', true, false],
    ['macOS, closed', 'macos', 'close', true, false],
    ['Linux', 'linux', undefined, false, true],
  ] as const)('%s', async (_case, platform, answer, asks, updates) => {
    latestIs('2.0.0')
    desktopHost('1.0.0')
    const setting = onPlatform(platform)
    const handleAppUpdate = vi.spyOn(setting, 'handleAppUpdate').mockResolvedValue()
    const confirm = vi.spyOn(ElMessageBox, 'confirm').mockImplementation((async () => {
      if (answer !== 'confirm')
        throw answer
      return 'confirm'
    }) as unknown as typeof ElMessageBox.confirm)

    const content = await openNotice(await mountBadge())
    content.querySelector<HTMLElement>('.update-now')!.click()
    await flushPromises()

    if (asks) {
      expect(confirm).toHaveBeenCalledWith(
        'MacOS 更新后需要重新启动应用以完成安装，请保存好您的工作。',
        '确认更新',
        expect.objectContaining({ confirmButtonText: '确定', cancelButtonText: '取消' }),
      )
    }
    else {
      expect(confirm).not.toHaveBeenCalled()
    }
    expect(handleAppUpdate).toHaveBeenCalledTimes(updates ? 1 : 0)
  })
})
