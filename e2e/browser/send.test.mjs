import assert from 'node:assert/strict'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { composer, openRoom } from '../support/chat-page.mjs'
import { apiBase } from '../support/service.mjs'
import { startSharedService } from '../support/users.mjs'

const messageWith = (page, text) => page.locator('.msg-item', { hasText: text })

/** The newest messages of a room as the page's own session reads them from the service. */
async function latestMessages(page, roomId) {
  return page.evaluate(async ({ base, roomId }) => {
    const reply = await fetch(`${base}chat/message/page?roomId=${roomId}&pageSize=50`, { headers: { Authorization: localStorage.getItem('user:token') } })
    return (await reply.json()).data.list
  }, { base: apiBase, roomId })
}

async function roomIdOf(page, name) {
  return page.evaluate(async ({ base, name }) => {
    const reply = await fetch(`${base}chat/contact/page?pageSize=50`, { headers: { Authorization: localStorage.getItem('user:token') } })
    return (await reply.json()).data.list.find(contact => contact.name === name).roomId
  }, { base: apiBase, name })
}

/** Puts text into the input as typing would leave it, without typing thousands of keys. */
async function fillComposer(page, text) {
  await composer(page).evaluate((input, value) => {
    input.textContent = value
    input.dispatchEvent(new InputEvent('input', { bubbles: true }))
  }, text)
}

describe('browser: writing and sending', () => {
  let world
  let alice
  let bob

  before(async () => {
    world = await startSharedService('send-e2e')
    alice = await world.signIn('alice_demo')
    bob = await world.signIn('bob_demo')
  })

  after(async () => {
    await world?.stop()
  })

  it('a mention and a line break arrive as two lines with the mention listed', async () => {
    await openRoom(alice, '岚讯演示群')
    await alice.keyboard.type('你好 @Bo')
    await alice.getByRole('listbox', { name: '提及成员' }).getByRole('option', { name: 'Bob' }).waitFor()
    await alice.keyboard.press('Enter')
    await composer(alice).locator('.at-user-tag').waitFor()
    await alice.keyboard.press('Shift+Enter')
    await alice.keyboard.type('第二行')
    await alice.screenshot({ path: path.join(os.tmpdir(), 'lumivale-send-composer.png') })
    await alice.keyboard.press('Enter')
    assert.equal(await composer(alice).textContent(), '')

    await openRoom(bob, '岚讯演示群')
    const arrived = messageWith(bob, '第二行')
    await arrived.waitFor()
    const lines = (await arrived.locator('.msg-bubble').textContent()).split('\n').map(line => line.trim())
    assert.deepEqual(lines, ['你好 @Bob', '第二行'])
    const [stored] = (await latestMessages(bob, await roomIdOf(bob, '岚讯演示群'))).slice(-1)
    assert.equal(stored.message.content.split('\n').length, 2)
    assert.deepEqual(stored.message.body.mentionList.map(entry => entry.displayName), ['@Bob'])
  })

  it('a reply names the message it answers', async () => {
    await openRoom(alice, 'Bob')
    await alice.keyboard.type('今晚有空吗')
    await alice.keyboard.press('Enter')
    await openRoom(bob, 'Alice')
    await messageWith(bob, '今晚有空吗').locator('.msg-bubble').click({ button: 'right' })
    await bob.getByRole('menuitem', { name: '回复' }).click()
    await bob.getByTestId('reply-bar').getByText('Alice: 今晚有空吗').waitFor()
    await composer(bob).click()
    await bob.keyboard.type('有空')
    await bob.keyboard.press('Enter')
    await bob.getByTestId('reply-bar').waitFor({ state: 'detached' })
    const answer = messageWith(alice, '有空').last()
    await answer.locator('.msg-reply-line').waitFor()
    const list = await latestMessages(alice, await roomIdOf(alice, 'Bob'))
    const question = list.find(record => record.message.content === '今晚有空吗')
    const reply = list.find(record => record.message.content === '有空')
    assert.equal(String(reply.message.body.reply.id), String(question.message.id))
  })

  it('2048 characters are sent; 2049 are refused and stay in the input', async () => {
    await openRoom(alice, 'Bob')
    await fillComposer(alice, 'x'.repeat(2049))
    await alice.keyboard.press('End')
    await alice.keyboard.press('Enter')
    await alice.getByText('消息长度不能超过2048字！').waitFor()
    assert.equal((await composer(alice).textContent()).length, 2049)
    await fillComposer(alice, 'y'.repeat(2048))
    await alice.getByTestId('send-button').click()
    await bob.locator('.msg-item .msg-bubble', { hasText: 'y'.repeat(2048) }).waitFor()
    assert.equal(await composer(alice).textContent(), '')
  })

  it('a message sent while the service is down fails, and retry delivers it exactly once', async () => {
    await openRoom(alice, 'Bob')
    await world.stopService()
    await alice.keyboard.type('断线时发的')
    await alice.keyboard.press('Enter')
    const failed = messageWith(alice, '断线时发的').locator('.msg-send-status[data-status="error"]')
    await failed.waitFor({ timeout: 30000 })
    await world.startService()
    await failed.getByRole('button', { name: '发送失败，点击重试' }).click()
    await messageWith(bob, '断线时发的').waitFor({ timeout: 20000 })
    await messageWith(alice, '断线时发的').locator('.msg-send-status').waitFor({ state: 'detached' })
    const list = await latestMessages(alice, await roomIdOf(alice, 'Bob'))
    assert.equal(list.filter(record => record.message.content === '断线时发的').length, 1)
    assert.equal(await messageWith(alice, '断线时发的').count(), 1)
  })

  it('a failed message can be deleted', async () => {
    await openRoom(alice, 'Bob')
    await world.stopService()
    await alice.keyboard.type('不要了')
    await alice.keyboard.press('Enter')
    const status = messageWith(alice, '不要了').locator('.msg-send-status[data-status="error"]')
    await status.waitFor({ timeout: 30000 })
    await status.getByRole('button', { name: '删除' }).click()
    await alice.getByRole('dialog').getByRole('button', { name: '删除' }).click()
    await messageWith(alice, '不要了').waitFor({ state: 'detached' })
    await world.startService()
    const list = await latestMessages(alice, await roomIdOf(alice, 'Bob'))
    assert.equal(list.filter(record => record.message.content === '不要了').length, 0)
  })
})
