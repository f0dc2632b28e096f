import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { confirmBox, toast } from '../support/chat-page.mjs'
import { useColourMode } from '../support/colour-mode.mjs'
import { contactRow, startSharedService } from '../support/users.mjs'

const shots = path.join(os.tmpdir(), 'lumivale-chat-roles-shots')
const GROUP = '岚讯演示群'

// The badges beside each sender's name in the open timeline, as { nickname: [badge, …] }.
async function badgesBySender(page) {
  return page.locator('.msg-frame').evaluateAll(frames => Object.fromEntries(frames.map(frame => [
    frame.querySelector('.msg-nickname').textContent.trim(),
    [...frame.querySelectorAll('.msg-role')].map(badge => badge.textContent.trim()),
  ])))
}

function untilBadges(page, expected) {
  return page.waitForFunction((wanted) => {
    const seen = {}
    for (const frame of document.querySelectorAll('.msg-frame'))
      seen[frame.querySelector('.msg-nickname').textContent.trim()] = frame.querySelector('.msg-role')?.textContent.trim() ?? ''
    return Object.entries(wanted).every(([name, badge]) => seen[name] === badge)
  }, expected)
}

async function setAdmin(page, name, action) {
  const entry = page.getByRole('region', { name: '群聊设置' }).locator('.chat-group-member').filter({ hasText: new RegExp(`^\\s*${name}\\b`) })
  await entry.click({ button: 'right' })
  await page.locator('.el-dropdown-menu:visible').getByRole('menuitem', { name: `管理员：${action}` }).click()
  await confirmBox(page, '确定')
  await toast(page, '操作成功！')
}

describe('browser: role badges in a group timeline', () => {
  let world
  let alice

  before(async () => {
    await fs.mkdir(shots, { recursive: true })
    world = await startSharedService('chat-roles')
    alice = await world.signIn('alice_demo')
    await contactRow(alice, GROUP).click()
    await alice.locator('.chat-room-name').filter({ hasText: GROUP }).waitFor()
  })

  after(async () => {
    await world?.stop()
  })

  it('the seeded group shows "群主" beside its owner, "管理员" beside its admin and nothing beside a member', async () => {
    await untilBadges(alice, { Alice: '群主', Bob: '管理员', Carol: '' })
    assert.deepEqual(await badgesBySender(alice), { Alice: ['群主'], Bob: ['管理员'], Carol: [] })
    const timeline = alice.locator('.chat-message-list-wrap')
    for (const mode of ['light', 'dark']) {
      await useColourMode(alice, mode === 'dark')
      await timeline.screenshot({ path: path.join(shots, `badges-${mode}.png`) })
    }
    await useColourMode(alice, false)
  })

  it('a private conversation shows no badges', async () => {
    await contactRow(alice, 'Bob').click()
    await alice.locator('.chat-room-name').filter({ hasText: 'Bob' }).waitFor()
    await alice.locator('.msg-frame').first().waitFor()
    assert.equal(await alice.locator('.msg-role').count(), 0)
    await contactRow(alice, GROUP).click()
    await untilBadges(alice, { Alice: '群主', Bob: '管理员' })
  })

  it('an admin the owner adds or removes in the member panel changes the badges in the timeline', async () => {
    await alice.locator('.chat-room-info').getByRole('button', { name: '更多' }).click()
    await setAdmin(alice, 'Carol', '添加')
    await untilBadges(alice, { Alice: '群主', Bob: '管理员', Carol: '管理员' })
    await setAdmin(alice, 'Bob', '移除')
    await untilBadges(alice, { Alice: '群主', Bob: '', Carol: '管理员' })
    await alice.screenshot({ path: path.join(shots, 'badges-after-change.png') })
  })

  it('the reaction tool bar shows over the message under the pointer only', async () => {
    await alice.keyboard.press('Escape')
    const message = alice.locator('.msg-frame').filter({ hasText: '周末一起去爬山吗？' })
    await message.hover()
    await message.locator('.reaction-tool-bar').waitFor()
    assert.equal(await alice.locator('.reaction-tool-bar').count(), 1)
    for (const mode of ['light', 'dark']) {
      await useColourMode(alice, mode === 'dark')
      await message.hover()
      await message.screenshot({ path: path.join(shots, `tool-bar-${mode}.png`) })
    }
    await useColourMode(alice, false)
  })
})
