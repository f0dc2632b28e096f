import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { composer, confirmBox, contextMenuOf, PIXEL_PNG, toast } from '../support/chat-page.mjs'
import { apiBase } from '../support/service.mjs'
import { contactRow, demoPassword, signInDevice, startSharedService } from '../support/users.mjs'

const shots = path.join(os.tmpdir(), 'lumivale-social-three-shots')
const shot = (page, name) => page.screenshot({ path: path.join(shots, `${name}.png`) })

const friendRow = (page, name) => page.getByRole('listbox', { name: '好友' }).getByRole('option').filter({ hasText: new RegExp(`^\\s*${name}\\s*$`) })
const groupPanel = page => page.getByRole('region', { name: '群聊设置' })
const memberEntry = (page, name) => groupPanel(page).locator('.chat-group-member').filter({ hasText: new RegExp(`^\\s*${name}\\b`) })
const roomName = page => page.locator('.chat-room-info .chat-room-name')
const timeline = page => page.getByRole('log', { name: '消息列表' })

// Scrolls the friend list until the friend shows: the list pages as its end comes into view.
async function findFriend(page, name) {
  const options = page.getByRole('listbox', { name: '好友' }).getByRole('option')
  for (let tries = 0; tries < 30 && !await friendRow(page, name).count(); tries++) {
    if (await options.count())
      await options.last().scrollIntoViewIfNeeded()
    await page.waitForTimeout(200)
  }
  await friendRow(page, name).waitFor()
}

async function openFriendPage(page) {
  await page.locator('.menu-chat-item[title="好友"]').click()
  await page.getByRole('button', { name: /新的朋友/ }).waitFor()
}

async function openChatPage(page) {
  await page.locator('.menu-chat-item[title="聊天"]').click()
}

async function openSection(page, name) {
  const header = page.locator('.el-collapse-item__header').filter({ hasText: name })
  if (await header.getAttribute('aria-expanded') !== 'true')
    await header.click()
}

async function openRoom(page, name) {
  await contactRow(page, name).click()
  await roomName(page).filter({ hasText: name }).waitFor()
}

async function openGroupPanel(page, name) {
  await openRoom(page, name)
  if (!await groupPanel(page).isVisible())
    await page.locator('.chat-room-info').getByRole('button', { name: '更多' }).click()
  await groupPanel(page).waitFor()
}

const memberMenu = (page, name) => contextMenuOf(page, memberEntry(page, name))

async function closeMenu(page) {
  await page.keyboard.press('Escape')
  await page.locator('.el-dropdown-menu:visible').first().waitFor({ state: 'hidden' })
}

async function sendText(page, text) {
  await composer(page).click()
  await page.keyboard.type(text)
  await page.keyboard.press('Enter')
}

// A new account made the way the registration form makes one (username and password), with the demo
// password so the shared sign-in helpers take it.
async function register(username) {
  const reply = await fetch(`${apiBase}user/register/v2`, {
    method: 'POST',
    headers: { 'Content-Type': 'application/json', 'User-Agent': 'e2e-social-three' },
    body: JSON.stringify({ type: 2, username, password: demoPassword, secondPassword: demoPassword }),
  })
  const answer = await reply.json()
  assert.equal(answer.code, 20000, `registration of ${username}: ${answer.message}`)
}

describe('browser: three users find each other, run a group and see each other\'s profiles', () => {
  const newcomer = `lin_${Date.now().toString(36)}`
  let shared
  let alice
  let bob
  let lin
  let aliceDevice
  let bobDevice
  let linDevice
  let ids
  let roomId

  before(async () => {
    await fs.mkdir(shots, { recursive: true })
    shared = await startSharedService('social-three')
    await register(newcomer)
    alice = await shared.signIn('alice_demo')
    bob = await shared.signIn('bob_demo')
    lin = await shared.signIn(newcomer, { waitForList: false })
    aliceDevice = await signInDevice('alice_demo')
    bobDevice = await signInDevice('bob_demo')
    linDevice = await signInDevice(newcomer)
    ids = {
      alice: (await aliceDevice.data('GET', 'user/info')).id,
      bob: (await bobDevice.data('GET', 'user/info')).id,
      lin: (await linDevice.data('GET', 'user/info')).id,
    }
  })

  after(async () => {
    await shared?.stop()
  })

  it('the newcomer finds alice and applies; alice sees the badge and accepts; both lists follow at once', async () => {
    await openFriendPage(lin)
    // Loaded (and empty) before the friendship: it must follow without a reload.
    await openSection(lin, '好友')
    await lin.getByPlaceholder('搜索好友 🔮').fill('alice')
    await lin.getByPlaceholder('搜索好友 🔮').press('Enter')
    await lin.getByText(/找到 \d+ 个匹配好友/).waitFor()
    await lin.getByRole('listbox', { name: '用户' }).getByRole('option', { name: 'Alice' }).click()
    await lin.getByRole('button', { name: '添加好友' }).click()
    const greeting = lin.getByRole('textbox', { name: '申请理由' })
    assert.equal(await greeting.inputValue(), `我是 ${newcomer}`)
    await greeting.fill('你好 Alice，我是新来的小林')
    await shot(lin, '01-newcomer-applies')
    await lin.getByRole('button', { name: '发起申请' }).click()
    await toast(lin, '好友申请已发送！')

    // Nora's seeded application and the newcomer's.
    await alice.locator('.menu-chat-item[title="好友"] .el-badge__content').filter({ hasText: '2' }).waitFor()
    await shot(alice, '02-alice-badge')
    await openFriendPage(alice)
    await alice.getByRole('button', { name: /新的朋友/ }).click()
    const row = alice.locator('.friend-apply-row').filter({ hasText: newcomer })
    await row.getByText('留言：你好 Alice，我是新来的小林').waitFor()
    await shot(alice, '03-alice-applications')
    await row.getByRole('button', { name: '同意' }).click()
    await confirmBox(alice, '确定')
    await row.getByText('已同意').waitFor()
    await openSection(alice, '好友')
    // Alice has many friends; the newest is on a later page.
    await findFriend(alice, newcomer)

    // The applicant's side, without reloading: the friend list and the new private conversation.
    await lin.getByPlaceholder('搜索好友 🔮').fill('')
    await openSection(lin, '好友')
    await friendRow(lin, 'Alice').waitFor()
    await shot(lin, '04-newcomer-friend-list')
    await openChatPage(lin)
    await contactRow(lin, 'Alice').getByText('我们已经是好友了').waitFor()
  })

  it('the two new friends chat', async () => {
    await openRoom(lin, 'Alice')
    await sendText(lin, '很高兴认识你')
    await openChatPage(alice)
    await openRoom(alice, newcomer)
    await timeline(alice).getByText('很高兴认识你').waitFor()
    await sendText(alice, '欢迎来到岚讯')
    await timeline(lin).getByText('欢迎来到岚讯').waitFor()
    await shot(lin, '05-newcomer-chat')
  })

  it('alice creates a group with bob and the newcomer and makes bob admin; bob, promoted live, removes the newcomer once', async () => {
    await alice.getByRole('button', { name: '+' }).click()
    await alice.getByRole('menuitem', { name: '发起群聊' }).click()
    const dialog = alice.getByRole('dialog', { name: '新建群聊' })
    await dialog.getByText('Bob', { exact: true }).click()
    // Alice has more friends than one page: ask the service for the newcomer.
    await dialog.getByRole('textbox', { name: '搜索好友' }).fill(newcomer)
    await dialog.getByRole('textbox', { name: '搜索好友' }).press('Enter')
    await dialog.getByRole('region', { name: '好友列表' }).getByText(newcomer, { exact: true }).click()
    await dialog.getByRole('region', { name: '已选好友' }).getByText(newcomer, { exact: true }).waitFor()
    await dialog.getByRole('button', { name: '下一步' }).click()
    const chooser = alice.waitForEvent('filechooser')
    await dialog.getByRole('button', { name: '选择群头像' }).click()
    await (await chooser).setFiles({ name: 'group.png', mimeType: 'image/png', buffer: PIXEL_PNG })
    await alice.waitForFunction(() => [...document.querySelectorAll('button')].some(b => b.textContent.trim() === '新建' && !b.disabled), null, { timeout: 15000 })
    await dialog.getByRole('button', { name: '新建' }).click()
    await toast(alice, '群聊邀请已发送！')
    roomId = (await aliceDevice.data('GET', 'chat/room/group/page?pageSize=50')).list.find(g => g.name === 'Alice的群聊').roomId

    // Both invited members get the conversation without reloading; each opens it.
    await contactRow(bob, 'Alice的群聊').waitFor()
    await contactRow(lin, 'Alice的群聊').waitFor()
    await openGroupPanel(bob, 'Alice的群聊')
    await memberEntry(bob, newcomer).waitFor()
    // A plain member may not remove anyone yet.
    let menu = await memberMenu(bob, newcomer)
    assert.equal(await menu.getByRole('menuitem', { name: '踢出群聊' }).count(), 0)
    await closeMenu(bob)
    await openRoom(lin, 'Alice的群聊')

    await contactRow(alice, 'Alice的群聊').waitFor()
    await openGroupPanel(alice, 'Alice的群聊')
    menu = await memberMenu(alice, 'Bob')
    await menu.getByRole('menuitem', { name: '管理员：添加' }).click()
    await confirmBox(alice, '确定')
    await toast(alice, '操作成功！')

    // Bob's page learns his new role from the push: the admin badge and the remove item appear.
    await memberEntry(bob, 'Bob').getByText('管理员').waitFor()
    await shot(bob, '06-bob-promoted')
    menu = await memberMenu(bob, newcomer)
    await menu.getByRole('menuitem', { name: '踢出群聊' }).click()
    await confirmBox(bob, '踢出')
    await toast(bob, '踢出成功！')
    await memberEntry(bob, newcomer).waitFor({ state: 'detached' })
    await memberEntry(alice, newcomer).waitFor({ state: 'detached' })

    // The newcomer's open conversation says so, and the composer takes nothing.
    await lin.getByText('已经不是群成员').waitFor()
    await shot(lin, '07-newcomer-removed')

    // Nobody can remove the newcomer a second time: the service refuses it.
    const again = await bobDevice.request('DELETE', `chat/room/group/member/${roomId}/${ids.lin}`)
    assert.equal(again.code, 20002, again.message)
    const members = (await aliceDevice.data('GET', `chat/room/group/member/list/${roomId}`)).map(m => m.userId)
    assert.deepEqual(members.sort(), [ids.alice, ids.bob].sort())
  })

  it('the owner renames the group (the members see it at once) and dissolves it', async () => {
    const panel = groupPanel(alice)
    await panel.getByTitle('修改群名称').click()
    await panel.getByRole('textbox', { name: '群名称' }).fill('周末三人行')
    await panel.getByRole('textbox', { name: '群名称' }).press('Enter')
    await confirmBox(alice, '确认')
    await roomName(alice).filter({ hasText: '周末三人行' }).waitFor()

    // Bob has the group open: its header, its row and the panel follow without a reload.
    await roomName(bob).filter({ hasText: '周末三人行' }).waitFor()
    await contactRow(bob, '周末三人行').waitFor()
    await groupPanel(bob).getByText('周末三人行').first().waitFor()
    await shot(bob, '08-bob-sees-rename')
    // The removed newcomer is no member any more and is not told.
    await contactRow(lin, 'Alice的群聊').waitFor()

    await groupPanel(alice).getByRole('button', { name: '解散群聊' }).click()
    await confirmBox(alice, '解散')
    await toast(alice, '群聊已解散！')
    await contactRow(alice, '周末三人行').waitFor({ state: 'detached' })
    // Bob's conversation stays, no longer joined.
    await bob.getByText('已经不是群成员').waitFor()
    await shot(bob, '09-bob-after-dissolve')
    const dissolved = await bobDevice.request('GET', `chat/room/group/${roomId}`)
    assert.notEqual(dissolved.code, 20000)
  })

  it('the newcomer\'s profile edits reach alice: nickname, gender alone, no empty nickname, avatar', async () => {
    const sent = []
    lin.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().endsWith('/user/info'))
        sent.push(request.postDataJSON())
    })
    await lin.goto(`${shared.origin}/user`)
    const own = lin.getByRole('region', { name: '个人中心' })
    await own.getByRole('heading', { name: newcomer }).waitFor()

    await own.getByTitle('修改昵称').click()
    await own.getByRole('textbox', { name: '修改昵称' }).fill('小林')
    await own.getByRole('button', { name: '保存昵称' }).click()
    await toast(lin, '修改成功！')
    await own.getByRole('heading', { name: '小林' }).waitFor()

    await own.getByRole('combobox', { name: '性别' }).click({ force: true })
    await lin.getByRole('option', { name: '女' }).click()
    await toast(lin, '修改成功！')

    await own.getByTitle('修改昵称').click()
    await own.getByRole('textbox', { name: '修改昵称' }).fill('')
    await own.getByRole('button', { name: '保存昵称' }).click()
    await toast(lin, '内容不能为空！')
    await own.getByRole('heading', { name: '小林' }).waitFor()
    assert.deepEqual(sent, [{ nickname: '小林' }, { gender: '女' }])

    const chooser = lin.waitForEvent('filechooser')
    await own.getByRole('button', { name: '更换头像' }).click()
    await (await chooser).setFiles({ name: 'me.png', mimeType: 'image/png', buffer: PIXEL_PNG })
    await toast(lin, '更换头像成功！')
    const avatar = (await linDevice.data('GET', 'user/info')).avatar
    assert.ok(avatar, 'the service stored an avatar')
    await shot(lin, '10-newcomer-profile')

    // Alice, on the newcomer's profile page: what the service stored.
    await alice.goto(`${shared.origin}/user/${ids.lin}`)
    const theirs = alice.getByRole('region', { name: '个人中心' })
    await theirs.getByRole('heading', { name: '小林' }).waitFor()
    await theirs.getByText('女', { exact: true }).first().waitFor()
    await alice.locator(`img[src$="${avatar}"]`).first().waitFor()
    await theirs.getByRole('button', { name: '发送消息' }).waitFor()
    await shot(alice, '11-alice-sees-profile')
    const profile = (await aliceDevice.data('GET', `community/user/${ids.lin}`))
    assert.equal(profile.nickname, '小林')
    assert.equal(profile.gender, '女')
    assert.equal(profile.avatar, avatar)
  })
})
