import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { startBrowser } from '../support/browser.mjs'
import { apiBase, startService } from '../support/service.mjs'
import { startStaticSite } from '../support/static.mjs'

// An 8 by 8 PNG, enough for a group picture.
const PIXEL_PNG = Buffer.from('89504e470d0a1a0a0000000d4948445200000008000000080806000000c40fbe8b0000001249444154789c63d0a838f11f1f6618190a00f1fa99c1f6e666660000000049454e44ae426082', 'hex')

// The service's REST interface with a session of its own, to check what the pages claim.
async function signInDevice(username) {
  const reply = await fetch(`${apiBase}user/login/pwd/all`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'User-Agent': `e2e-panel-${username}` },
    body: JSON.stringify({ username, password: 'lumivale123' }),
  })
  const token = (await reply.json()).data
  return async (method, route) => {
    const response = await fetch(`${apiBase}${route}`, { method, headers: { 'Authorization': token, 'User-Agent': `e2e-panel-${username}` } })
    return response.json()
  }
}

async function openSignedIn(browser, origin, username) {
  const page = await browser.context.newPage()
  await page.setViewportSize({ width: 1200, height: 760 })
  await page.goto(`${origin}/login`)
  await page.getByRole('tab', { name: '密码登录' }).click()
  await page.getByPlaceholder('请输入用户名、手机号或邮箱').fill(username)
  await page.getByPlaceholder('请输入密码').fill('lumivale123')
  await page.getByRole('button', { name: '登录', exact: true }).click()
  await page.waitForURL(`${origin}/`, { timeout: 15000 })
  return page
}

const shots = path.join(os.tmpdir(), 'lumivale-panel-shots')
const toast = (page, text) => page.locator('.el-message').filter({ hasText: text }).first().waitFor()
const confirmBox = async (page, button) => page.locator('.el-message-box').getByRole('button', { name: button }).click()
const contactRow = (page, name) => page.locator('[role="option"]').filter({ has: page.locator('.chat-contact-name', { hasText: new RegExp(`^${name}$`) }) })
const panel = page => page.getByRole('region', { name: '群聊设置' })

async function openGroupPanel(page, name) {
  await contactRow(page, name).click()
  await page.locator('.chat-room-name').filter({ hasText: name }).waitFor()
  await page.locator('.chat-room-info').getByRole('button', { name: '更多' }).click()
  await panel(page).waitFor()
  return panel(page)
}

function memberEntry(page, name) {
  return panel(page).locator('.chat-group-member').filter({ hasText: new RegExp(`^\\s*${name}\\b`) })
}

async function memberMenu(page, name) {
  await memberEntry(page, name).click({ button: 'right' })
  const menu = page.locator('.el-dropdown-menu:visible')
  await menu.waitFor()
  return menu
}

describe('browser: the chat page\'s group panel between an owner and a member', () => {
  let site
  let service
  let dataDir
  let aliceBrowser
  let bobBrowser
  let alice
  let bob
  let aliceDevice
  let bobDevice
  let demoRoomId

  before(async () => {
    await fs.mkdir(shots, { recursive: true })
    site = await startStaticSite()
    dataDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-panel-e2e-'))
    service = await startService({ corsOrigins: [site.origin], dataDir })
    aliceBrowser = await startBrowser()
    bobBrowser = await startBrowser()
    alice = await openSignedIn(aliceBrowser, site.origin, 'alice_demo')
    bob = await openSignedIn(bobBrowser, site.origin, 'bob_demo')
    aliceDevice = await signInDevice('alice_demo')
    bobDevice = await signInDevice('bob_demo')
    demoRoomId = (await aliceDevice('GET', 'chat/room/group/page?pageSize=20')).data.list.find(g => g.name === '岚讯演示群').roomId
  })

  after(async () => {
    await aliceBrowser?.stop()
    await bobBrowser?.stop()
    await service?.stop()
    await site?.stop()
    if (dataDir)
      await fs.rm(dataDir, { recursive: true, force: true })
  })

  it('only the owner edits; the owner renames and rewrites the notice, and the member sees both', async () => {
    const sent = []
    alice.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().includes('/chat/room/group/'))
        sent.push(request.postDataJSON())
    })
    const owner = await openGroupPanel(alice, '岚讯演示群')
    await owner.getByText('欢迎来到岚讯，这里是演示群。').waitFor()
    await memberEntry(alice, 'Carol').waitFor()
    await alice.screenshot({ path: path.join(shots, 'panel-owner-light.png') })

    // An admin sees the group but no pen and a locked invite permission.
    const admin = await openGroupPanel(bob, '岚讯演示群')
    await admin.getByText('欢迎来到岚讯，这里是演示群。').waitFor()
    assert.equal(await admin.getByTitle('修改群名称').count(), 0)
    assert.equal(await admin.getByTitle('修改群公告').count(), 0)
    assert.equal(await admin.getByRole('switch', { name: '禁止添加好友' }).count(), 0)
    assert.ok(await admin.getByRole('combobox', { name: '入群方式' }).isDisabled())
    await admin.getByRole('button', { name: '退出群聊' }).waitFor()

    // Leaving the name as it was sends nothing.
    await owner.getByTitle('修改群名称').click()
    await owner.getByRole('textbox', { name: '群名称' }).press('Enter')
    await owner.getByTitle('修改群名称').waitFor()
    assert.deepEqual(sent, [])

    await owner.getByTitle('修改群名称').click()
    await owner.getByRole('textbox', { name: '群名称' }).fill('  ')
    await owner.getByRole('textbox', { name: '群名称' }).press('Enter')
    await toast(alice, '请输入内容！')
    await owner.getByRole('textbox', { name: '群名称' }).fill('岚讯周末群')
    await owner.getByRole('textbox', { name: '群名称' }).press('Enter')
    await alice.locator('.el-message-box').getByText('是否确认修改群名称？').waitFor()
    await confirmBox(alice, '确认')
    await alice.locator('.chat-room-name').filter({ hasText: '岚讯周末群' }).waitFor()
    await contactRow(alice, '岚讯周末群').waitFor()

    // A cancelled notice edit keeps the stored text.
    await owner.getByTitle('修改群公告').click()
    await owner.getByRole('textbox', { name: '群公告' }).fill('不会保存')
    await owner.getByRole('textbox', { name: '群公告' }).press('Enter')
    await confirmBox(alice, '取消')
    await owner.getByText('欢迎来到岚讯，这里是演示群。').waitFor()

    await owner.getByTitle('修改群公告').click()
    await owner.getByRole('textbox', { name: '群公告' }).fill('周六<b>八点</b>集合')
    await owner.getByRole('textbox', { name: '群公告' }).press('Enter')
    await confirmBox(alice, '确认')
    await owner.getByText('周六<b>八点</b>集合').waitFor()
    assert.deepEqual(sent, [{ name: '岚讯周末群' }, { detail: { notice: '周六<b>八点</b>集合' } }])

    const detail = (await bobDevice('GET', `chat/room/group/${demoRoomId}`)).data
    assert.equal(detail.groupName, '岚讯周末群')
    assert.equal(detail.detail.notice, '周六<b>八点</b>集合')

    // The member's next load of the conversations shows the new name and notice.
    await bob.reload()
    const member = await openGroupPanel(bob, '岚讯周末群')
    await member.getByText('周六<b>八点</b>集合').waitFor()

    // The member search filters by nickname, case aside.
    await member.getByRole('textbox', { name: '搜索群成员' }).fill('caRO')
    await member.getByRole('textbox', { name: '搜索群成员' }).press('Enter')
    await memberEntry(bob, 'Carol').waitFor()
    await memberEntry(bob, 'Alice').waitFor({ state: 'detached' })

    const onCarol = await memberMenu(alice, 'Carol')
    await onCarol.getByRole('menuitem', { name: '@ 他' }).waitFor()
    await onCarol.getByRole('menuitem', { name: '踢出群聊' }).waitFor()
    await alice.keyboard.press('Escape')

    await alice.emulateMedia({ colorScheme: 'dark' })
    await alice.reload()
    await openGroupPanel(alice, '岚讯周末群')
    await memberEntry(alice, 'Carol').waitFor()
    await alice.screenshot({ path: path.join(shots, 'panel-owner-dark.png') })
    await alice.emulateMedia({ colorScheme: 'light' })
  })

  it('"添加好友" in the chat page\'s member menu opens the application dialog', async () => {
    // Bob owns the hikers' group; Dave is Alice's friend, not his.
    await bob.reload()
    await openGroupPanel(bob, '周末爬山小队')
    const onDave = await memberMenu(bob, 'Dave')
    await onDave.getByRole('menuitem', { name: '添加好友' }).click()
    const dialog = bob.getByRole('dialog', { name: '好友申请' })
    assert.equal(await dialog.getByRole('textbox', { name: '申请理由' }).inputValue(), '我是 Bob')
    await dialog.getByRole('button', { name: '取消' }).click()
    await dialog.waitFor({ state: 'hidden' })
  })

  it('"+" → "发起群聊" on the chat page creates a group', async () => {
    await alice.getByRole('button', { name: '+' }).click()
    await alice.getByRole('menuitem', { name: '发起群聊' }).click()
    const dialog = alice.getByRole('dialog', { name: '新建群聊' })
    await dialog.getByText('Bob', { exact: true }).click()
    await dialog.getByRole('button', { name: '下一步' }).click()
    const chooser = alice.waitForEvent('filechooser')
    await dialog.getByRole('button', { name: '选择群头像' }).click()
    await (await chooser).setFiles({ name: 'group.png', mimeType: 'image/png', buffer: PIXEL_PNG })
    await alice.waitForFunction(() => [...document.querySelectorAll('button')].some(b => b.textContent.trim() === '新建' && !b.disabled), null, { timeout: 15000 })
    await dialog.getByRole('button', { name: '新建' }).click()
    await toast(alice, '群聊邀请已发送！')
    const groups = (await bobDevice('GET', 'chat/room/group/page?pageSize=20')).data.list.map(g => g.name)
    assert.ok(groups.includes('Alice的群聊'), `bob's groups: ${groups}`)
  })
})
