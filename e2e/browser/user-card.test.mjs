import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import { after, before, describe, it } from 'node:test'
import { startSharedService } from '../support/users.mjs'

// The smallest valid PNG: one transparent pixel.
const onePixelPng = Buffer.from('iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR42mNkYPhfDwAChwGA60e6kgAAAABJRU5ErkJggg==', 'base64')

describe('browser: the user card of the side menu', () => {
  let world
  let page

  before(async () => {
    world = await startSharedService('user-card-e2e')
    page = await world.signIn('alice_demo')
  })

  after(async () => {
    await world?.stop()
  })

  /** Picks a file through the card's avatar; the chooser opens from a detached file input. */
  async function chooseAvatarFile(file) {
    const chooser = page.waitForEvent('filechooser')
    await page.locator('.user-info-popper-avatar').click()
    await (await chooser).setFiles(file)
  }

  it('opens from the avatar with the signed-in user\'s record', async () => {
    await page.locator('.menu-chat .el-avatar').first().click()
    const card = page.locator('.user-info-popper')
    await card.waitFor()
    assert.equal((await card.locator('.user-info-popper-username').textContent()).trim(), 'alice_demo')
    for (const label of ['签名：', '距离生日还有：', '邮箱：', '手机号：', '上次在线：'])
      await card.getByText(label).waitFor()
    await card.getByText('alice@demo.lumivale').waitFor()
  })

  it('refuses a file that is not an image and keeps the avatar', async () => {
    const before = await page.locator('.user-info-popper-avatar img').getAttribute('src')
    await chooseAvatarFile({ name: 'notes.txt', mimeType: 'text/plain', buffer: Buffer.from('hello') })
    await page.getByText('文件格式不是图片格式!').waitFor()
    assert.equal(await page.locator('.user-info-popper-avatar img').getAttribute('src'), before)
  })

  it('uploads a PNG to the service and shows the stored image', async () => {
    await chooseAvatarFile({ name: 'me.png', mimeType: 'image/png', buffer: onePixelPng })
    await page.getByText('更换头像成功！').waitFor()
    const avatar = page.locator('.user-info-popper-avatar img')
    await page.waitForFunction(() => document.querySelector('.user-info-popper-avatar img')?.src.includes('/oss/'))
    // The stored object is served back and decodes as the same one-pixel image.
    await page.waitForFunction(() => document.querySelector('.user-info-popper-avatar img')?.naturalWidth === 1)
    const key = JSON.parse(await page.evaluate(() => localStorage.getItem('user:userInfo'))).avatar
    assert.ok((await avatar.getAttribute('src')).endsWith(key))
  })
})
