import { flushPromises } from '@vue/test-utils'
import { createPinia, setActivePinia } from 'pinia'
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { nextTick } from 'vue'
import { BaseUrlRef } from '../constants/endpoints'
import { closeAllToasts } from '../http/toast'
import { uploadAvatar, useAvatarUpload } from './avatar-upload'
import { provideUserSession } from './session-provider'
import { useUserStore } from './store'

const MB = 1024 * 1024

function image(type: string, size = 1024, name = 'me.png') {
  return new File([new Uint8Array(size)], name, { type })
}

function answer(envelope: object) {
  const fetchMock = vi.fn(async (_url: string, _init?: RequestInit) => new Response(JSON.stringify(envelope), { status: 200 }))
  vi.stubGlobal('fetch', fetchMock)
  return fetchMock
}

function visibleToasts() {
  return [...document.querySelectorAll<HTMLElement>('.el-message')]
    .filter(el => el.style.display !== 'none')
    .map(el => ({
      type: [...el.classList].find(name => name.startsWith('el-message--'))?.slice('el-message--'.length),
      text: el.querySelector('.el-message__content')?.textContent,
      repeated: el.querySelector('.el-badge__content')?.textContent?.trim(),
    }))
}

function signIn() {
  const user = useUserStore()
  user.token = 'tok-1'
  user.isLogin = true
  user.userInfo.avatar = 'avatar/old.png'
  return user
}

beforeEach(() => {
  localStorage.clear()
  setActivePinia(createPinia())
  provideUserSession()
})

afterEach(async () => {
  closeAllToasts()
  await nextTick()
  document.body.innerHTML = ''
})

describe('choosing a file', () => {
  it.each([
    ['a GIF', image('image/gif'), '文件格式不是图片格式!'],
    ['a file of unknown type', image(''), '文件格式不是图片格式!'],
    ['a PNG one byte over 2 MB', image('image/png', 2 * MB + 1), '头像需要小于2MB!'],
    ['a large GIF: the type is named first', image('image/gif', 3 * MB), '文件格式不是图片格式!'],
  ])('%s is refused before anything is sent', async (_case, file, text) => {
    const user = signIn()
    const fetchMock = answer({ code: 20000, message: '', data: 'avatar/new.png' })

    await expect(uploadAvatar(file)).resolves.toBe(false)

    expect(fetchMock).not.toHaveBeenCalled()
    expect(visibleToasts()).toEqual([{ type: 'error', text, repeated: undefined }])
    expect(user.userInfo.avatar).toBe('avatar/old.png')
  })

  it.each([
    ['PNG of exactly 2 MB', image('image/png', 2 * MB)],
    ['JPEG', image('image/jpeg', 1024, 'me.jpeg')],
    ['JPG as some systems name it', image('image/jpg', 1024, 'me.jpg')],
    ['SVG as browsers name it', image('image/svg+xml', 1024, 'me.svg')],
  ])('%s is sent', async (_case, file) => {
    signIn()
    const fetchMock = answer({ code: 20000, message: '', data: 'avatar/new.png' })
    await expect(uploadAvatar(file)).resolves.toBe(true)
    expect(fetchMock).toHaveBeenCalledTimes(1)
  })
})

describe('uploading', () => {
  it('puts a multipart form with the file to the avatar path, with the bare token', async () => {
    signIn()
    const fetchMock = answer({ code: 20000, message: '', data: 'avatar/new.png' })
    const file = image('image/png')

    await uploadAvatar(file)

    const [url, init] = fetchMock.mock.calls[0]
    expect(url).toBe(`${BaseUrlRef}user/info/avatar`)
    expect(init?.method).toBe('PUT')
    // No content-type of our own: the browser writes the multipart boundary.
    expect(init?.headers).toEqual({ Authorization: 'tok-1' })
    expect(init?.body).toBeInstanceOf(FormData)
    expect((init?.body as FormData).get('file')).toBe(file)
  })

  it('success stores the new key and says so', async () => {
    const user = signIn()
    answer({ code: 20000, message: '', data: 'avatar/new.png' })

    await uploadAvatar(image('image/png'))

    expect(user.userInfo.avatar).toBe('avatar/new.png')
    expect(JSON.parse(localStorage.getItem('user:userInfo')!).avatar).toBe('avatar/new.png')
    expect(visibleToasts()).toEqual([{ type: 'success', text: '更换头像成功！', repeated: undefined }])
  })

  it.each([
    ['a code the client knows', 40003, 'file 须为 PNG、JPEG 或 SVG 图片'],
    ['a code the client does not know', 20010, '头像审核中'],
  ])('a failure with %s shows the envelope\'s message once', async (_case, code, message) => {
    const user = signIn()
    answer({ code, message, data: null })

    await expect(uploadAvatar(image('image/png'))).resolves.toBe(false)

    expect(visibleToasts()).toEqual([{ type: 'error', text: message, repeated: undefined }])
    expect(user.userInfo.avatar).toBe('avatar/old.png')
  })
})

describe('the file chooser', () => {
  it('offers images and uploads the one picked, once at a time', async () => {
    signIn()
    const fetchMock = answer({ code: 20000, message: '', data: 'avatar/new.png' })
    const opened: HTMLInputElement[] = []
    vi.spyOn(HTMLInputElement.prototype, 'click').mockImplementation(function (this: HTMLInputElement) {
      opened.push(this)
    })
    const { uploading, chooseAvatar } = useAvatarUpload()

    chooseAvatar()
    const [input] = opened
    expect(input.type).toBe('file')
    expect(input.accept.split(',')).toEqual(expect.arrayContaining(['image/png', 'image/jpeg', 'image/svg+xml']))

    Object.defineProperty(input, 'files', { value: [image('image/png')] })
    input.dispatchEvent(new Event('change'))
    expect(uploading.value).toBe(true)
    input.dispatchEvent(new Event('change'))
    await flushPromises()

    expect(fetchMock).toHaveBeenCalledTimes(1)
    expect(uploading.value).toBe(false)
  })
})
