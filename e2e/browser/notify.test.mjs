import assert from 'node:assert/strict'
import { after, before, describe, it } from 'node:test'
import { setTimeout as sleep } from 'node:timers/promises'
import { sendAs, signInDevice, startSharedService } from '../support/users.mjs'

// Instrumentation: every notification the page constructs is recorded, the object kept for a click.
function recordNotifications() {
  const Real = window.Notification
  window.__notices = []
  window.Notification = class extends Real {
    constructor(title, options = {}) {
      super(title, options)
      window.__notices.push({ title, body: options.body, icon: options.icon, shown: this })
    }
  }
}

describe('browser: new-message notifications in "system" mode', () => {
  let world
  let alice
  let uid
  let rooms
  const notices = () => alice.evaluate(() => window.__notices.map(({ title, body, icon }) => ({ title, body, icon })))

  before(async () => {
    world = await startSharedService('notify-e2e')
    alice = await world.signIn('alice_demo', {
      prepare: async (context) => {
        await context.grantPermissions(['notifications'], { origin: world.origin })
        await context.addInitScript(recordNotifications)
      },
    })
    await alice.locator('.user-info-status[data-status="在线"]').waitFor({ timeout: 20000 })
    const { data: device } = await signInDevice('alice_demo')
    uid = { alice: String((await device('GET', 'user/info')).id) }
    const { list } = await device('GET', 'chat/contact/page?pageSize=50')
    rooms = Object.fromEntries(list.map(contact => [contact.name, contact]))
    uid.bob = rooms.Bob.targetUid
    uid.carol = rooms.Carol.targetUid
    // Away from the chat page, messages are not seen: that is when the browser notifies.
    await alice.locator('a.menu-chat-item[title="好友"]').click()
    await alice.waitForURL(`${world.origin}/friend`)
  })

  after(async () => {
    await world?.stop()
  })

  it('one for a message from someone else; none for a muted room or the user\'s own message from another device', async () => {
    await sendAs(uid.carol, rooms.Carol.roomId, '静音房间的消息')
    await sendAs(uid.alice, rooms.Bob.roomId, '我在手机上发的')
    // Pushes arrive in order on one channel: once this one notified, the two before it were handled.
    await sendAs(uid.bob, rooms.Bob.roomId, '晚上一起吃饭吗？')
    await alice.waitForFunction(() => window.__notices.length > 0, undefined, { timeout: 10000 })
    await sleep(500)
    const icon = rooms.Bob.avatar ? `http://127.0.0.1:9527/oss/${rooms.Bob.avatar}` : '/logo.png'
    assert.deepEqual(await notices(), [{ title: 'Bob', body: '晚上一起吃饭吗？', icon }])
  })

  it('clicking the notification opens that conversation on the chat page', async () => {
    await alice.evaluate(() => window.__notices[0].shown.dispatchEvent(new Event('click')))
    await alice.waitForURL(`${world.origin}/`)
    const active = alice.locator('.chat-contact-row.is-active .chat-contact-name')
    await active.waitFor()
    assert.equal(await active.textContent(), 'Bob')
  })
})
