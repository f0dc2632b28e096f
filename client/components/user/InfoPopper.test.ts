import type { UserInfo } from '@/core/user/user-info'
import { flushPromises, mount } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { Gender } from '@/core/constants/user'
import { provideUserSession } from '@/core/user/session-provider'
import { useUserStore } from '@/core/user/store'
import { emptyUserInfo } from '@/core/user/user-info'
import UserInfoPopper from './InfoPopper.vue'

// Local time, so the cases hold in any time zone.
const now = new Date(2026, 4, 3, 10, 0)

function signIn(info: Partial<UserInfo>) {
  const user = useUserStore()
  user.token = 'tok'
  user.isLogin = true
  user.userInfo = { ...emptyUserInfo(), nickname: 'alice', ...info }
  return user
}

async function openPopper() {
  const page = { render: () => null }
  const router = createRouter({ history: createMemoryHistory(), routes: [{ path: '/', component: page }, { path: '/user', component: page }] })
  await router.push('/')
  const wrapper = mount(UserInfoPopper, {
    slots: { default: '<button class="menu-avatar">me</button>' },
    global: { plugins: [router] },
    attachTo: document.body,
  })
  await wrapper.find('.menu-avatar').trigger('click')
  await vi.waitFor(() => expect(popper()?.style.display).not.toBe('none'))
  return { wrapper, router }
}

function popper() {
  return document.querySelector<HTMLElement>('.user-info-popper')?.closest<HTMLElement>('.el-popover')
}

function text(selector: string) {
  return document.querySelector(selector)?.textContent
}

/** Each fact line as label → value, untrimmed: a missing value is " - " exactly. */
function facts() {
  return Object.fromEntries([...document.querySelectorAll('.user-info-popper-facts > div')]
    .map(row => [row.querySelector('dt')?.textContent, row.querySelector('dd')?.textContent]))
}

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  provideUserSession()
  vi.useFakeTimers({ toFake: ['Date'] })
  vi.setSystemTime(now)
})

afterEach(() => {
  vi.useRealTimers()
  document.body.innerHTML = ''
})

describe('userInfoPopper', () => {
  it.each([
    {
      case: 'a record with nothing filled in',
      info: { gender: Gender.DEFAULT },
      username: ' - ',
      gender: ['保密', 'i-solar:user-bold'],
      birthdayTags: [],
      facts: { '签名：': ' - ', '距离生日还有：': ' - ', '邮箱：': ' - ', '手机号：': ' - ', '上次在线：': ' - ' },
    },
    {
      case: 'a full record',
      info: {
        username: 'alice_demo',
        gender: Gender.GIRL,
        slogan: '你好',
        birthday: '2000-05-10',
        email: 'alice@demo.lumivale',
        phone: '13812345678',
        lastLoginTime: '2026-05-03 09:05:00',
      },
      username: 'alice_demo',
      gender: ['女', 'i-solar:women-bold'],
      birthdayTags: ['25岁', '2000-05-10', '金牛座'],
      facts: { '签名：': '你好', '距离生日还有：': '6天', '邮箱：': 'alice@demo.lumivale', '手机号：': '138****5678', '上次在线：': '今天 09:05' },
    },
    {
      case: 'a birthday in the future',
      info: { gender: Gender.BOY, birthday: '2026-05-04', lastLoginTime: '2025-12-30 20:00:00' },
      username: ' - ',
      gender: ['男', 'i-solar:men-bold'],
      birthdayTags: ['不规范', '金牛座'],
      facts: { '签名：': ' - ', '距离生日还有：': '0天', '邮箱：': ' - ', '手机号：': ' - ', '上次在线：': '2025-12-30' },
    },
  ])('$case', async ({ info, username, gender: [genderText, genderIcon], birthdayTags, facts: expected }) => {
    signIn(info)
    await openPopper()

    expect(text('.user-info-popper-nickname')).toBe('alice')
    expect(text('.user-info-popper-username')).toBe(username)
    expect(text('.user-info-popper-gender')).toBe(genderText)
    expect(document.querySelector('.user-info-popper-gender i')?.classList).toContain(genderIcon)
    expect([...document.querySelectorAll('.user-info-popper-birthday')].map(tag => tag.textContent?.trim())).toEqual(birthdayTags)
    expect(facts()).toEqual(expected)
  })

  it('shows the phone in full while toggled', async () => {
    signIn({ phone: '13812345678' })
    await openPopper()
    const phone = () => document.querySelector<HTMLElement>('.user-info-popper-phone')!

    phone().dispatchEvent(new MouseEvent('mouseenter'))
    await vi.waitFor(() => expect([...document.querySelectorAll('.el-tooltip__popper, .el-popper')]
      .some(el => el.textContent === '切换隐藏')).toBe(true))

    phone().click()
    await flushPromises()
    expect(phone().textContent).toBe('13812345678')

    phone().click()
    await flushPromises()
    expect(phone().textContent).toBe('138****5678')
  })

  it('edits the profile on its page and signs out through the confirmation', async () => {
    const user = signIn({})
    const exitLogin = vi.fn()
    user.exitLogin = exitLogin
    const { router } = await openPopper()
    const button = (label: string) => [...document.querySelectorAll<HTMLButtonElement>('.user-info-popper button')]
      .find(b => b.textContent?.trim() === label)!

    button('编辑资料').click()
    await flushPromises()
    expect(router.currentRoute.value.path).toBe('/user')

    button('退出登录').click()
    expect(exitLogin).toHaveBeenCalledTimes(1)
  })
})
