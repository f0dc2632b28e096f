import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { confirmBox, contextMenuOf, PIXEL_PNG, toast } from '../support/chat-page.mjs'
import { contactRow, signInDevice, startSharedService } from '../support/users.mjs'

const shots = path.join(os.tmpdir(), 'lumivale-panel-shots')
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

const memberMenu = (page, name) => contextMenuOf(page, memberEntry(page, name))

describe('browser: the chat page\'s group panel between an owner and a member', () => {
  let world
  let alice
  let bob
  let aliceDevice
  let bobDevice
  let demoRoomId

  before(async () => {
    await fs.mkdir(shots, { recursive: true })
    world = await startSharedService('panel-e2e')
    alice = await world.signIn('alice_demo')
    bob = await world.signIn('bob_demo')
    aliceDevice = (await signInDevice('alice_demo')).request
    bobDevice = (await signInDevice('bob_demo')).request
    demoRoomId = (await aliceDevice('GET', 'chat/room/group/page?pageSize=20')).data.list.find(g => g.name === '岚讯演示群').roomId
  })

  after(async () => {
    await world?.stop()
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
    await onCarol.waitFor({ state: 'hidden' })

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
