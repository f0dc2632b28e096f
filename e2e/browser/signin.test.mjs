import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { startBrowser } from '../support/browser.mjs'
import { apiBase, startService } from '../support/service.mjs'
import { startStaticSite } from '../support/static.mjs'

const demo = { username: 'alice_demo', email: 'alice@demo.lumivale', password: 'lumivale123' }

/** The newest code the service sent to an address, read from its development outbox. */
async function latestCode(address) {
  const reply = await (await fetch(`${apiBase}dev/outbox?to=${encodeURIComponent(address)}`)).json()
  assert.equal(reply.code, 20000, reply.message)
  assert.ok(reply.data.length > 0, `no code was sent to ${address}`)
  return reply.data.at(-1).code
}

const statusDot = page => page.locator('.user-info-status')

async function expectOnline(page) {
  await page.locator('.user-info-status[data-status="在线"]').waitFor({ timeout: 20000 })
}

describe('browser: sign-in, registration and the push channel', () => {
  let site
  let service
  let browser
  // Our own data directory, so that a restarted service still knows the sessions.
  let dataDir

  /** A signed-out page on the sign-in form. */
  async function signedOutPage() {
    const page = await browser.context.newPage()
    await page.goto(`${site.origin}/login`)
    await page.evaluate(() => localStorage.clear())
    await page.goto(`${site.origin}/login`)
    await page.getByRole('button', { name: '登录', exact: true }).waitFor()
    return page
  }

  async function signInByPassword(page, { username, password }) {
    await page.getByRole('tab', { name: '密码登录' }).click()
    await page.getByPlaceholder('请输入用户名、手机号或邮箱').fill(username)
    await page.getByPlaceholder('请输入密码').fill(password)
    await page.getByRole('button', { name: '登录', exact: true }).click()
  }

  async function acceptAgreement(page) {
    await page.getByText('同意并遵守').click()
    await page.getByRole('dialog', { name: '用户协议' }).getByRole('button', { name: '我已阅读并同意' }).click()
  }

  before(async () => {
    site = await startStaticSite()
    dataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-signin-'))
    service = await startService({ corsOrigins: [site.origin], dataDir })
    browser = await startBrowser()
  })

  after(async () => {
    await browser?.stop()
    await service?.stop()
    await site?.stop()
    if (dataDir)
      await fs.rm(dataDir, { recursive: true, force: true })
  })

  it('registers by e-mail code read from the outbox and lands online in the main layout', async () => {
    const page = await signedOutPage()
    const stamp = Date.now().toString(36)
    const email = `e${stamp}@example.com`
    await page.getByText('注册账号').click()
    await page.getByText('开启你的专属圈子 ✨').waitFor()
    await page.getByPlaceholder('请输入用户名').fill(`mail_${stamp}`)
    await page.getByPlaceholder('请输入邮箱').fill(email)
    await page.getByRole('button', { name: '获取验证码' }).click()
    await page.getByText('验证码已发送至您的邮箱，5分钟有效！').waitFor()
    await page.getByPlaceholder('请输入验证码').fill(await latestCode(email))

    await page.getByRole('button', { name: '立即注册' }).click()
    // Without the agreement the form asks for it and opens it.
    await page.getByText('请阅读并同意用户协议！').waitFor()
    await page.getByRole('dialog', { name: '用户协议' }).getByRole('button', { name: '我已阅读并同意' }).click()
    await page.getByRole('button', { name: '立即注册' }).click()

    await page.getByText('恭喜，注册成功 🎉').waitFor()
    await page.waitForURL(`${site.origin}/`, { timeout: 15000 })
    await expectOnline(page)
    assert.equal(await page.evaluate(() => localStorage.getItem('user:isLogin')), 'true')
    await page.close()
  })

  it('registers by username and password', async () => {
    const page = await signedOutPage()
    const username = `user_${Date.now().toString(36)}`
    await page.getByText('注册账号').click()
    await page.getByRole('tab', { name: '常规注册' }).click()
    await page.getByPlaceholder('请输入用户名').fill(username)
    await page.getByPlaceholder('请输入密码（6-20位）').fill('secret_123')
    await page.getByPlaceholder('再一次输入密码').fill('secret_123')
    await acceptAgreement(page)
    await page.getByRole('button', { name: '立即注册' }).click()

    await page.waitForURL(`${site.origin}/`, { timeout: 15000 })
    assert.equal(await page.evaluate(() => JSON.parse(localStorage.getItem('user:userInfo')).username), username)
    await page.close()
  })

  it('a taken username is refused on blur', async () => {
    const page = await signedOutPage()
    await page.getByText('注册账号').click()
    await page.getByPlaceholder('请输入用户名').fill(demo.username)
    await page.getByPlaceholder('请输入邮箱').click()
    await page.getByText('该用户名已被使用！').waitFor()
    await page.close()
  })

  it('a wrong password shows the service\'s message and stays signed out', async () => {
    const page = await signedOutPage()
    await signInByPassword(page, { username: demo.username, password: 'wrong-password' })
    await page.locator('.el-message--error').getByText('账号或密码错误').waitFor()
    assert.equal(new URL(page.url()).pathname, '/login')
    assert.equal(await page.evaluate(() => localStorage.getItem('user:isLogin')), 'false')
    await page.close()
  })

  it('signs in by password, remembers the account sealed, and reaches "在线"', async () => {
    const page = await signedOutPage()
    await signInByPassword(page, demo)
    await page.waitForURL(`${site.origin}/`)
    await expectOnline(page)
    // The account is saved beside the way in, not before it.
    await page.waitForFunction(() => JSON.parse(localStorage.getItem('history-accounts') ?? '[]').length > 0)
    const history = await page.evaluate(() => JSON.parse(localStorage.getItem('history-accounts')))
    assert.equal(history[0].account, demo.username)
    assert.ok(!history[0].password.includes(demo.password))
    assert.equal(JSON.parse(history[0].password).iv.length, 12)
    await page.close()
  })

  it('signs in by e-mail code, and the cooldown counts down', async () => {
    const page = await signedOutPage()
    await page.getByRole('tab', { name: '邮箱登录' }).click()
    await page.getByPlaceholder('请输入邮箱').fill(demo.email)
    await page.getByRole('button', { name: '获取验证码' }).click()
    const cooldown = page.getByRole('button', { name: /^\d+s后重新发送$/ })
    await cooldown.waitFor()
    const first = Number.parseInt(await cooldown.textContent())
    assert.ok(first <= 60 && first >= 58, `starts near 60, was ${first}`)
    await page.waitForFunction(start => [...document.querySelectorAll('button')]
      .some(button => /^\d+s后重新发送$/.test(button.textContent.trim()) && Number.parseInt(button.textContent) < start), first)

    await page.getByPlaceholder('请输入验证码').fill(await latestCode(demo.email))
    await page.getByRole('button', { name: '登录', exact: true }).click()
    await page.waitForURL(`${site.origin}/`)
    await expectOnline(page)
    await page.close()
  })

  it('shows offline when the service stops, and reconnects when it returns', async () => {
    const page = await signedOutPage()
    await signInByPassword(page, demo)
    await expectOnline(page)
    const sockets = []
    page.on('websocket', socket => sockets.push(socket.url()))

    await service.stop()
    await page.locator('.user-info-status[data-status="离线"]').waitFor({ timeout: 20000 })
    service = await startService({ corsOrigins: [site.origin], dataDir })

    await expectOnline(page)
    assert.ok(sockets.some(url => url.startsWith('ws://127.0.0.1:9527/ws/?Authorization=')), 'a new push socket was opened')
    await page.close()
  })

  it('a token the service revoked signs out to /login', async () => {
    const page = await signedOutPage()
    await signInByPassword(page, demo)
    await page.waitForURL(`${site.origin}/`)
    const token = await page.evaluate(() => localStorage.getItem('user:token'))
    const exit = await (await fetch(`${apiBase}user/exit`, { method: 'DELETE', headers: { 'Authorization': token, 'content-type': 'application/json' }, body: '{}' })).json()
    assert.equal(exit.code, 20000)

    await page.reload()
    await page.waitForURL(`${site.origin}/login`, { timeout: 15000 })
    assert.equal(await page.evaluate(() => localStorage.getItem('user:token')), '')
    await page.close()
  })

  it('a signed-in browser going to /login is sent back', async () => {
    const page = await signedOutPage()
    await signInByPassword(page, demo)
    await page.waitForURL(`${site.origin}/`)
    await page.goto(`${site.origin}/login`)
    await page.waitForURL(`${site.origin}/`)
    await statusDot(page).waitFor()
    await page.close()
  })
})
