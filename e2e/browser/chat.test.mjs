import assert from 'node:assert/strict'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { apiBase } from '../support/service.mjs'
import { contactRow as rowOf, signInDevice, startSharedService } from '../support/users.mjs'

const rowNames = page => page.locator('[role="option"] .chat-contact-name').allTextContents()
const badgeOf = row => row.locator('.el-badge__content:visible')

async function roomWith(device, name) {
  const { list } = await device('GET', 'chat/contact/page?pageSize=50')
  return list.find(contact => contact.name === name)
}

describe('browser: the chat page with two signed-in users', () => {
  let world
  let alice
  let bob
  let aliceDevice
  let bobDevice
  let carolDevice

  before(async () => {
    world = await startSharedService('chat-e2e')
    alice = await world.signIn('alice_demo')
    bob = await world.signIn('bob_demo')
    aliceDevice = (await signInDevice('alice_demo', 'e2e-alice-second-device')).data
    bobDevice = (await signInDevice('bob_demo')).data
    carolDevice = (await signInDevice('carol_demo')).data
  })

  after(async () => {
    await world?.stop()
  })

  it('lists the seeded conversations, the pinned group first', async () => {
    await alice.screenshot({ path: path.join(os.tmpdir(), 'lumivale-chat-list.png') })
    assert.deepEqual(await rowNames(alice), ['岚讯演示群', 'Bob', 'Carol', '岚AI'])
    await rowOf(alice, '岚讯演示群').locator('.i-solar\\:pin-bold').waitFor()
    await rowOf(alice, 'Carol').locator('.i-solar\\:bell-off-bold').waitFor()
  })

  it('a muted conversation shows its badge but leaves the navigation count alone', async () => {
    const room = await roomWith(carolDevice, 'Alice')
    await carolDevice('POST', 'chat/message', { roomId: room.roomId, msgType: 1, content: '在吗' })
    const row = rowOf(alice, 'Carol')
    await row.getByText('在吗').waitFor()
    assert.equal(await badgeOf(row).textContent(), '1')
    assert.deepEqual((await rowNames(alice)).slice(0, 2), ['岚讯演示群', 'Carol'])
    assert.equal(await alice.locator('.menu-chat-item[title="聊天"] .el-badge__content:visible').count(), 0)
  })

  it('a message from the other user comes to the top of the unpinned rows with its badge', async () => {
    const room = await roomWith(bobDevice, 'Alice')
    await bobDevice('POST', 'chat/message', { roomId: room.roomId, msgType: 1, content: '晚上一起吃饭吗？' })
    const row = rowOf(alice, 'Bob')
    await row.getByText('晚上一起吃饭吗？').waitFor()
    assert.equal(await badgeOf(row).textContent(), '1')
    assert.deepEqual((await rowNames(alice)).slice(0, 2), ['岚讯演示群', 'Bob'])
    assert.equal((await alice.locator('.menu-chat-item[title="聊天"] .el-badge__content:visible').first().textContent()).trim(), '1')

    // Bob has not read the seeded history: his badge grows by one.
    const bobSees = rowOf(bob, 'Alice')
    const unreadBefore = Number(await badgeOf(bobSees).textContent())
    await aliceDevice('POST', 'chat/message', { roomId: room.roomId, msgType: 1, content: '好的，七点见' })
    await bobSees.getByText('好的，七点见').waitFor()
    assert.equal(Number(await badgeOf(bobSees).textContent()), unreadBefore + 1)
  })

  it('opening a conversation clears its badge, here and on the service', async () => {
    const row = rowOf(alice, 'Bob')
    await row.click()
    await alice.locator('.chat-room-info').getByText('Bob').waitFor()
    await badgeOf(row).waitFor({ state: 'hidden' })
    await alice.waitForFunction(async (base) => {
      const token = localStorage.getItem('user:token')
      const reply = await fetch(`${base}chat/contact/page?pageSize=50`, { headers: { Authorization: token } })
      return (await reply.json()).data.list.find(contact => contact.name === 'Bob')?.unreadCount === 0
    }, apiBase, { timeout: 5000, polling: 250 })
    await alice.screenshot({ path: path.join(os.tmpdir(), 'lumivale-chat-open.png') })
  })

  it('a pin and a mute made on another device show up live', async () => {
    const room = await roomWith(aliceDevice, 'Bob')
    await aliceDevice('PUT', `chat/contact/pin/${room.roomId}/1`)
    const row = rowOf(alice, 'Bob')
    await row.locator('.i-solar\\:pin-bold').waitFor()
    assert.equal((await rowNames(alice))[0], 'Bob')
    await aliceDevice('PUT', `chat/contact/notice/shield/${room.roomId}/1`)
    await row.locator('.i-solar\\:bell-off-bold').waitFor()
  })

  it('a pin and a mute made from the list reach the service', async () => {
    await rowOf(alice, 'Bob').click({ button: 'right' })
    await alice.getByRole('menuitem', { name: '取消置顶' }).click()
    await rowOf(alice, 'Bob').click({ button: 'right' })
    await alice.getByRole('menuitem', { name: '取消免打扰' }).click()
    const waitForService = async (check) => {
      for (let attempt = 0; attempt < 20; attempt++) {
        if (check(await roomWith(aliceDevice, 'Bob')))
          return
        await new Promise(resolve => setTimeout(resolve, 250))
      }
      assert.fail('the service never saw the change')
    }
    await waitForService(room => !room.pinTime && room.shieldStatus === 0)
    await rowOf(alice, 'Bob').locator('.i-solar\\:pin-bold').waitFor({ state: 'detached' })
  })

  it('the search keeps matching names; up and down switch the open conversation', async () => {
    const search = alice.getByPlaceholder('搜索')
    await search.fill('CAR')
    await alice.waitForFunction(() => document.querySelectorAll('[role="option"]').length === 1)
    assert.deepEqual(await rowNames(alice), ['Carol'])
    await search.fill('')
    await alice.waitForFunction(() => document.querySelectorAll('[role="option"]').length === 4)
    await rowOf(alice, '岚讯演示群').click()
    const names = await rowNames(alice)
    await alice.keyboard.press('ArrowDown')
    await alice.locator('.chat-room-info .chat-room-name', { hasText: names[1] }).waitFor()
    await alice.keyboard.press('ArrowUp')
    await alice.locator('.chat-room-info .chat-room-name', { hasText: names[0] }).waitFor()
  })

  it('after the service restarts, the list picks up what was sent meanwhile', async () => {
    await world.stopService()
    await alice.locator('.chat-connection-banner').waitFor({ timeout: 10000 })
    await world.startService()
    // To a conversation that is not the open one, so the message stays unread.
    const room = await roomWith(bobDevice, 'Alice')
    const row = rowOf(alice, 'Bob')
    const unreadBefore = await badgeOf(row).count() ? Number(await badgeOf(row).textContent()) : 0
    await bobDevice('POST', 'chat/message', { roomId: room.roomId, msgType: 1, content: '服务回来了' })
    // The heartbeat worker notices the dead channel within its 20 s tick.
    await row.getByText('服务回来了').waitFor({ timeout: 45000 })
    assert.equal(Number(await badgeOf(row).textContent()), unreadBefore + 1)
    await alice.locator('.chat-connection-banner').waitFor({ state: 'detached' })
  })
})
