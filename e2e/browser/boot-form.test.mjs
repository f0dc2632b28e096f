import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { startBrowser } from '../support/browser.mjs'
import { useColourMode } from '../support/colour-mode.mjs'
import { clientDist } from '../support/paths.mjs'
import { startService } from '../support/service.mjs'
import { demoAccount } from '../support/session.mjs'
import { startStaticSite } from '../support/static.mjs'

const BOOT_FORM = '#app-boot-form'

/** Holds back the application's scripts (every one the boot document does not name) until opened. */
async function scriptGate() {
  const bootDocument = await fs.readFile(path.join(clientDist, 'index.html'), 'utf8')
  let open
  let opened = new Promise((resolve) => {
    open = resolve
  })
  return {
    hold: urlPath => urlPath.startsWith('/assets/') && urlPath.endsWith('.js') && !bootDocument.includes(urlPath) ? opened : undefined,
    open: () => open(),
    close() {
      opened = new Promise((resolve) => {
        open = resolve
      })
    },
  }
}

/** Pixels that differ between two pictures of the same size. */
async function differingPixels(page, first, second) {
  return page.evaluate(async ([a, b]) => {
    const pixels = async (source) => {
      const image = new Image()
      image.src = `data:image/png;base64,${source}`
      await image.decode()
      const canvas = new OffscreenCanvas(image.width, image.height)
      const context = canvas.getContext('2d')
      context.drawImage(image, 0, 0)
      return context.getImageData(0, 0, image.width, image.height).data
    }
    const [x, y] = await Promise.all([pixels(a), pixels(b)])
    let count = 0
    for (let i = 0; i < x.length; i += 4) {
      if (Math.abs(x[i] - y[i]) + Math.abs(x[i + 1] - y[i + 1]) + Math.abs(x[i + 2] - y[i + 2]) > 24)
        count++
    }
    return count
  }, [first.toString('base64'), second.toString('base64')])
}

describe('browser: the sign-in form drawn by the boot document', () => {
  let gate
  let site
  let service
  let browser
  let dataDir

  before(async () => {
    gate = await scriptGate()
    site = await startStaticSite(clientDist, { hold: gate.hold })
    dataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-boot-form-'))
    service = await startService({ corsOrigins: [site.origin], dataDir })
    browser = await startBrowser()
  })

  after(async () => {
    gate?.open()
    await browser?.stop()
    await service?.stop()
    await site?.stop()
    if (dataDir)
      await fs.rm(dataDir, { recursive: true, force: true })
  })

  /** A signed-out sign-in page whose application scripts are held back. */
  async function heldSignInPage(dark = false) {
    gate.open()
    const page = await browser.context.newPage()
    // The chosen font's file never comes, so the page keeps the fallback faces its first frame had.
    await page.route(/\/public\/font\//, route => route.abort())
    await page.setViewportSize({ width: 340, height: 472 })
    await page.goto(`${site.origin}/login`)
    await page.evaluate(() => localStorage.clear())
    await useColourMode(page, dark)
    gate.close()
    await page.reload()
    await page.locator(`${BOOT_FORM} input`).first().waitFor()
    return page
  }

  async function openGateAndWaitForTakeOver(page) {
    gate.open()
    await page.waitForFunction(form => !document.querySelector(form) && document.querySelector('#app form input'), BOOT_FORM)
  }

  for (const dark of [false, true]) {
    it(`shows the form with its texts before any application script, drawn as the page draws it (${dark ? 'dark' : 'light'})`, async () => {
      const page = await heldSignInPage(dark)
      const boot = page.locator(BOOT_FORM)
      assert.equal(await page.locator('#app > *').count(), 0, 'the application has not started')
      assert.deepEqual(await boot.getByRole('tab').allTextContents(), ['邮箱登录', '密码登录'])
      for (const placeholder of ['请输入邮箱', '请输入验证码'])
        await boot.getByPlaceholder(placeholder).waitFor()
      for (const text of ['获取验证码', '记住我', '忘记密码？', '登录', '注册账号'])
        await boot.getByText(text, { exact: true }).waitFor()
      const before = await page.screenshot()

      await openGateAndWaitForTakeOver(page)
      // Past the kit's transitions, so the page is at rest.
      await page.waitForTimeout(600)
      const after = await page.screenshot()
      const differing = await differingPixels(page, before, after)
      assert.ok(differing < 40, `the boot form looks as the page does (${differing} pixels differ)`)
      await page.close()
    })
  }

  it('keeps what was typed, the focus and the caret: typing goes on in the page\'s own field', async () => {
    const page = await heldSignInPage()
    await page.locator(BOOT_FORM).getByRole('tab', { name: '密码登录' }).click()
    const account = page.locator(BOOT_FORM).getByPlaceholder('请输入用户名、手机号或邮箱')
    await account.click()
    await page.keyboard.type(demoAccount.username.slice(0, 5))

    await openGateAndWaitForTakeOver(page)
    await page.keyboard.type(demoAccount.username.slice(5))
    assert.equal(await page.getByPlaceholder('请输入用户名、手机号或邮箱').inputValue(), demoAccount.username)
    await page.keyboard.press('Tab')
    await page.keyboard.type(demoAccount.password)
    await page.keyboard.press('Enter')
    await page.waitForURL(`${site.origin}/`, { timeout: 15000 })
    await page.getByRole('option').first().waitFor()
    await page.close()
  })

  it('signs in once with a "登录" clicked before the application arrived', async () => {
    const page = await heldSignInPage()
    const signIns = []
    page.on('request', (request) => {
      if (request.url().includes('/user/login/pwd/all'))
        signIns.push(request.postDataJSON())
    })
    const boot = page.locator(BOOT_FORM)
    await boot.getByRole('tab', { name: '密码登录' }).click()
    await boot.getByPlaceholder('请输入用户名、手机号或邮箱').fill(demoAccount.username)
    await boot.getByPlaceholder('请输入密码').fill(demoAccount.password)
    await boot.getByRole('button', { name: '登录', exact: true }).click()
    assert.deepEqual(signIns, [], 'nothing is sent before the application runs')

    gate.open()
    await page.waitForURL(`${site.origin}/`, { timeout: 15000 })
    await page.getByRole('option').first().waitFor()
    assert.deepEqual(signIns, [{ username: demoAccount.username, password: demoAccount.password }])
    await page.close()
  })
})
