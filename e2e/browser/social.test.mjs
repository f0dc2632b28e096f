import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { confirmBox, contextMenuOf, PIXEL_PNG, toast } from '../support/chat-page.mjs'
import { contactRow, signInDevice, startSharedService } from '../support/users.mjs'

const shots = path.join(os.tmpdir(), 'lumivale-social-shots')
const friendRow = (page, name) => page.getByRole('listbox', { name: '好友' }).getByRole('option').filter({ hasText: new RegExp(`^\\s*${name}\\s*$`) })
const groupRow = (page, name) => page.getByRole('listbox', { name: '群聊' }).getByRole('option').filter({ hasText: name })

async function openFriendPage(page) {
  await page.locator('.menu-chat-item[title="好友"]').click()
  await page.getByRole('button', { name: /新的朋友/ }).waitFor()
}

async function openSection(page, name) {
  const header = page.locator('.el-collapse-item__header').filter({ hasText: name })
  if (await header.getAttribute('aria-expanded') !== 'true')
    await header.click()
}

const memberMenu = (page, name) => contextMenuOf(page, page.locator('.group-line .group-member-avatar').filter({ hasText: name }))

describe('browser: friends, groups and profiles between two users', () => {
  let world
  let alice
  let bob
  let aliceDevice
  let bobDevice
  let ids

  before(async () => {
    await fs.mkdir(shots, { recursive: true })
    world = await startSharedService('social-e2e')
    alice = await world.signIn('alice_demo', {
      prepare: context => context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: world.origin }),
    })
    bob = await world.signIn('bob_demo')
    aliceDevice = (await signInDevice('alice_demo')).request
    bobDevice = (await signInDevice('bob_demo')).request
    const carolDevice = (await signInDevice('carol_demo')).request
    ids = {
      alice: (await aliceDevice('GET', 'user/info')).data.id,
      bob: (await bobDevice('GET', 'user/info')).data.id,
      carol: (await carolDevice('GET', 'user/info')).data.id,
    }
  })

  after(async () => {
    await world?.stop()
  })

  it('deleting a friend ends the friendship on both sides and hides the conversation', async () => {
    await openFriendPage(alice)
    await alice.screenshot({ path: path.join(shots, 'friend-empty.png') })
    await openSection(alice, '好友')
    await friendRow(alice, 'Bob').click()
    await alice.getByRole('region', { name: '用户资料' }).getByText('ID：').waitFor()
    await alice.screenshot({ path: path.join(shots, 'friend-user.png') })
    await alice.getByRole('button', { name: '删除好友' }).click()
    await confirmBox(alice, '删除')
    await toast(alice, '删除好友成功！')
    await friendRow(alice, 'Bob').waitFor({ state: 'detached' })
    const check = await aliceDevice('POST', 'chat/user/friend/check', { uidList: [ids.bob] })
    assert.equal(check.data.checkedList[0].isFriend, 0)
    await alice.locator('.menu-chat-item[title="聊天"]').click()
    await contactRow(alice, 'Bob').waitFor({ state: 'detached' })
  })

  it('bob finds alice and applies; alice sees the badge and accepts; both are friends with a conversation', async () => {
    await openFriendPage(bob)
    await bob.getByPlaceholder('搜索好友 🔮').fill('alice_demo')
    await bob.getByPlaceholder('搜索好友 🔮').press('Enter')
    await bob.getByText('找到 1 个匹配好友').waitFor()
    await bob.getByRole('listbox', { name: '用户' }).getByRole('option', { name: 'Alice' }).click()
    await bob.getByRole('button', { name: '添加好友' }).click()
    const greeting = bob.getByRole('textbox', { name: '申请理由' })
    assert.equal(await greeting.inputValue(), '我是 Bob')
    await greeting.fill('你好 Alice，加个好友吧')
    await bob.getByRole('button', { name: '发起申请' }).click()
    await toast(bob, '好友申请已发送！')

    // Nora's seeded application and Bob's make two.
    await alice.locator('.menu-chat-item[title="好友"] .el-badge__content').filter({ hasText: '2' }).waitFor()
    await openFriendPage(alice)
    await alice.getByRole('button', { name: /新的朋友/ }).click()
    const row = alice.locator('.friend-apply-row').filter({ hasText: 'Bob' })
    await row.getByText('留言：你好 Alice，加个好友吧').waitFor()
    await alice.screenshot({ path: path.join(shots, 'friend-applications.png') })
    await row.getByRole('button', { name: '同意' }).click()
    await confirmBox(alice, '确定')
    await row.getByText('已同意').waitFor()
    await openSection(alice, '好友')
    await friendRow(alice, 'Bob').waitFor()

    // Bob's list was loaded before; a fresh page load shows the new friend.
    await bob.reload()
    await bob.getByRole('button', { name: /新的朋友/ }).waitFor()
    await openSection(bob, '好友')
    await friendRow(bob, 'Alice').waitFor()

    await alice.locator('.menu-chat-item[title="聊天"]').click()
    await contactRow(alice, 'Bob').getByText('我们已经是好友了').waitFor()
    await bob.locator('.menu-chat-item[title="聊天"]').click()
    await contactRow(bob, 'Alice').getByText('我们已经是好友了').waitFor()
  })

  it('alice creates a group with two friends; bob sees it; kick, admin, leave and dissolve follow the ranks', async () => {
    await openFriendPage(bob)
    await openSection(bob, '群聊')
    await groupRow(bob, '周末爬山小队').waitFor()

    await openFriendPage(alice)
    await openSection(alice, '群聊')
    await alice.getByTitle('发起群聊').click()
    const dialog = alice.getByRole('dialog', { name: '新建群聊' })
    await dialog.getByText('Carol').click()
    await dialog.getByText('Bob', { exact: true }).click()
    await dialog.getByRole('button', { name: '下一步' }).click()
    const chooser = alice.waitForEvent('filechooser')
    await dialog.getByRole('button', { name: '选择群头像' }).click()
    await (await chooser).setFiles({ name: 'group.png', mimeType: 'image/png', buffer: PIXEL_PNG })
    const create = dialog.getByRole('button', { name: '新建' })
    await alice.waitForFunction(() => [...document.querySelectorAll('button')].some(b => b.textContent.trim() === '新建' && !b.disabled), null, { timeout: 15000 })
    await dialog.getByRole('button', { name: '查看图片' }).waitFor()
    await dialog.screenshot({ path: path.join(shots, 'group-avatar-light.png') })
    const flipTheme = (from, to) => alice.evaluate(([a, b]) => document.documentElement.classList.replace(a, b), [from, to])
    await flipTheme('light', 'dark')
    await dialog.screenshot({ path: path.join(shots, 'group-avatar-dark.png') })
    await flipTheme('dark', 'light')
    await create.click()
    await toast(alice, '群聊邀请已发送！')
    await groupRow(bob, 'Alice的群聊').waitFor()
    await groupRow(alice, 'Alice的群聊').click()
    await alice.getByRole('button', { name: '解散群聊' }).waitFor()
    await alice.screenshot({ path: path.join(shots, 'friend-group.png') })

    const roomId = (await aliceDevice('GET', 'chat/room/group/page?pageSize=20')).data.list.find(g => g.name === 'Alice的群聊').roomId
    const roles = async () => Object.fromEntries((await aliceDevice('GET', `chat/room/group/member/list/${roomId}`)).data.map(m => [m.userId, m.roleType]))

    const menu = await memberMenu(alice, 'Bob')
    await menu.getByRole('menuitem', { name: '管理员：添加' }).click()
    await confirmBox(alice, '确定')
    await toast(alice, '操作成功！')
    assert.equal((await roles())[ids.bob], 2)

    await groupRow(bob, 'Alice的群聊').click()
    await bob.getByRole('button', { name: '退出群聊' }).waitFor()
    const onOwner = await memberMenu(bob, 'Alice')
    assert.equal(await onOwner.getByRole('menuitem', { name: '踢出群聊' }).count(), 0)
    await bob.keyboard.press('Escape')
    const onCarol = await memberMenu(bob, 'Carol')
    await onCarol.getByRole('menuitem', { name: '踢出群聊' }).click()
    await confirmBox(bob, '踢出')
    await toast(bob, '踢出成功！')
    assert.equal((await roles())[ids.carol], undefined)

    await bob.getByRole('button', { name: '退出群聊' }).click()
    await confirmBox(bob, '退出')
    await toast(bob, '退出群聊成功！')
    await groupRow(bob, 'Alice的群聊').waitFor({ state: 'detached' })

    await alice.getByRole('button', { name: '解散群聊' }).click()
    await confirmBox(alice, '解散')
    await toast(alice, '群聊已解散！')
    await groupRow(alice, 'Alice的群聊').waitFor({ state: 'detached' })
  })

  it('a profile page shows the other user\'s public fields; the own one saves one field at a time', async () => {
    await alice.goto(`${world.origin}/user/${ids.bob}`)
    const page = alice.getByRole('region', { name: '个人中心' })
    await page.getByRole('heading', { name: 'Bob' }).waitFor()
    await page.getByText(`ID: ${ids.bob}`).waitFor()
    await page.getByRole('button', { name: '发送消息' }).waitFor()
    assert.equal(await page.getByRole('button', { name: '更换头像' }).count(), 0)
    await alice.screenshot({ path: path.join(shots, 'user-other.png') })

    await alice.goto(`${world.origin}/user`)
    await page.getByRole('heading', { name: 'Alice' }).waitFor()
    await alice.screenshot({ path: path.join(shots, 'user-own.png') })
    const sent = []
    alice.on('request', (request) => {
      if (request.method() === 'PUT' && request.url().endsWith('/user/info'))
        sent.push(request.postDataJSON())
    })
    await page.getByRole('combobox', { name: '性别' }).click({ force: true })
    await alice.getByRole('option', { name: '男' }).click()
    await toast(alice, '修改成功！')
    assert.deepEqual(sent, [{ gender: '男' }])
    assert.equal((await bobDevice('GET', `community/user/${ids.alice}`)).data.gender, '男')

    await page.getByTitle('修改昵称').click()
    await page.getByRole('textbox', { name: '修改昵称' }).fill('')
    await page.getByRole('button', { name: '保存昵称' }).click()
    await toast(alice, '内容不能为空！')
    assert.equal(sent.length, 1)
    await page.getByRole('heading', { name: 'Alice' }).waitFor()
  })
})
