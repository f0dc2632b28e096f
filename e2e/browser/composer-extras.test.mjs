import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { composer, openRoom } from '../support/chat-page.mjs'
import { useColourMode } from '../support/colour-mode.mjs'
import { apiBase } from '../support/service.mjs'
import { startSharedService } from '../support/users.mjs'

const shotDir = process.env.LUMIVALE_SHOT_DIR ?? path.join(os.tmpdir(), 'lumivale-composer-extras')
const GROUP = '岚讯演示群'

/** The input as a person reads it: text, with tags as [@name:uid] and chips as [kind]. */
function inputContent(page) {
  return composer(page).evaluate(input => Array.from(input.childNodes, (node) => {
    if (node.nodeType === 3)
      return node.textContent
    if (node.classList.contains('at-user-tag'))
      return `[${node.textContent}:${node.dataset.uid}]`
    return node.dataset.type ? `[${node.dataset.type}]` : node.textContent
  }).join('').replace(/\u00A0/g, ' ').trim())
}

const menuEntries = page => page.getByRole('menu', { name: '输入框菜单' }).getByRole('menuitem').allTextContents()

async function openInputMenu(page) {
  await composer(page).click({ button: 'right' })
  await page.getByRole('menu', { name: '输入框菜单' }).waitFor()
}

async function chooseFromInputMenu(page, entry) {
  await openInputMenu(page)
  await page.getByRole('menu', { name: '输入框菜单' }).getByRole('menuitem', { name: entry }).click()
}

async function writeMention(page) {
  await page.keyboard.type('看这里 @Bo')
  await page.getByRole('listbox', { name: '提及成员' }).getByRole('option', { name: 'Bob' }).waitFor()
  await page.keyboard.press('Enter')
  await page.keyboard.type('明天见')
}

describe('browser: the composer\'s paste, context menu, hold-to-record and narrow tools', () => {
  let world
  let alice
  let bobId

  before(async () => {
    await fs.mkdir(shotDir, { recursive: true })
    world = await startSharedService('composer-extras-e2e', { fakeMedia: true })
    alice = await world.signIn('alice_demo', {
      prepare: context => context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: world.origin }),
    })
    await openRoom(alice, GROUP)
    await writeMention(alice)
    bobId = await composer(alice).locator('.at-user-tag').getAttribute('data-uid')
  })

  after(async () => {
    await world?.stop()
  })

  it('a written mention copied and pasted back stays a mention that is sent', async () => {
    const written = await inputContent(alice)
    assert.equal(written, `看这里 [@Bob:${bobId}] 明天见`)
    await alice.keyboard.press('ControlOrMeta+a')
    await alice.keyboard.press('ControlOrMeta+c')
    await alice.keyboard.press('Delete')
    assert.equal(await inputContent(alice), '')
    await alice.keyboard.press('ControlOrMeta+v')
    await composer(alice).locator('.at-user-tag').waitFor()
    assert.equal(await inputContent(alice), written)

    await alice.keyboard.press('Enter')
    const sent = await alice.evaluate(async ({ base, group }) => {
      const headers = { Authorization: localStorage.getItem('user:token') }
      const contacts = await (await fetch(`${base}chat/contact/page?pageSize=50`, { headers })).json()
      const roomId = contacts.data.list.find(contact => contact.name === group).roomId
      for (let tries = 0; tries < 40; tries++) {
        const list = (await (await fetch(`${base}chat/message/page?roomId=${roomId}&pageSize=5`, { headers })).json()).data.list
        const found = list.find(item => item.message.content?.includes('明天见'))
        if (found)
          return found.message
        await new Promise(resolve => setTimeout(resolve, 250))
      }
      return null
    }, { base: apiBase, group: GROUP })
    assert.equal(sent.content, '看这里 @Bob 明天见')
    assert.deepEqual(sent.body.mentionList, [{ uid: bobId, displayName: '@Bob' }])
  })

  it('the input\'s own menu cuts, pastes back with the mention, selects all and pastes a picture', async () => {
    await composer(alice).click()
    await writeMention(alice)
    const written = await inputContent(alice)

    await openInputMenu(alice)
    assert.deepEqual(await menuEntries(alice), ['粘贴', '全选'])
    await alice.screenshot({ path: path.join(shotDir, 'input-menu-light.png') })
    await useColourMode(alice, true)
    await alice.screenshot({ path: path.join(shotDir, 'input-menu-dark.png') })
    await useColourMode(alice, false)
    await alice.keyboard.press('Escape')

    await chooseFromInputMenu(alice, '全选')
    await openInputMenu(alice)
    assert.deepEqual(await menuEntries(alice), ['剪切', '复制', '粘贴', '全选'])
    await alice.getByRole('menuitem', { name: '剪切' }).click()
    assert.equal(await inputContent(alice), '')

    await chooseFromInputMenu(alice, '粘贴')
    await composer(alice).locator('.at-user-tag').waitFor()
    assert.equal(await inputContent(alice), written)

    // A picture on the clipboard becomes an image chip named after the moment it was pasted.
    await alice.evaluate(async () => {
      const canvas = Object.assign(document.createElement('canvas'), { width: 40, height: 30 })
      canvas.getContext('2d').fillRect(0, 0, 40, 30)
      const picture = await new Promise(resolve => canvas.toBlob(resolve, 'image/png'))
      await navigator.clipboard.write([new ClipboardItem({ 'image/png': picture })])
    })
    await chooseFromInputMenu(alice, '粘贴')
    const chip = composer(alice).locator('.input-chip[data-type="image"] img')
    await chip.waitFor()
    assert.match(await chip.getAttribute('alt'), /^pasted-image-\d+\.png$/)
    assert.equal(await inputContent(alice), `${written}[image]`)
    await composer(alice).locator('.input-chip .chip-delete').click()
    await composer(alice).click()
    await alice.keyboard.press('ControlOrMeta+a')
    await alice.keyboard.press('Delete')
    assert.equal(await inputContent(alice), '')
  })

  it('holding the record button records until it is released', async () => {
    await alice.getByRole('toolbar', { name: '工具栏' }).getByRole('button', { name: '语音' }).click()
    const button = alice.getByTestId('record-button')
    await button.hover()
    await alice.mouse.down()
    await button.filter({ hasText: /停止录音 2s/ }).waitFor({ timeout: 10000 })
    await alice.mouse.up()
    await alice.locator('.voice-result').waitFor()
    assert.match(await alice.locator('.voice-length').textContent(), /^2/)
    // The release ended the recording; it did not start another one.
    await alice.waitForTimeout(500)
    assert.equal(await button.count(), 0)
    await alice.getByRole('button', { name: '删除录音' }).click()
    await alice.getByRole('toolbar', { name: '工具栏' }).getByRole('button', { name: '键盘' }).click()
  })

  it('a narrow window offers the tool panel, whose file entry adds a chip', async () => {
    await alice.setViewportSize({ width: 600, height: 760 })
    const form = alice.getByTestId('message-form')
    await form.getByRole('button', { name: '更多' }).click()
    const panel = form.getByRole('toolbar', { name: '更多' })
    assert.deepEqual((await panel.locator('.tool-entry').allTextContents()).map(text => text.trim()), ['相册', '拍摄', '视频', '录视频', '文件', '群通知'])
    assert.deepEqual(await panel.locator('input[type="file"]').evaluateAll(inputs => inputs.map(input => [input.accept, input.getAttribute('capture') ?? ''])), [
      ['image/*', ''],
      ['image/*', 'environment'],
      ['video/*', ''],
      ['video/*', 'environment'],
      ['', ''],
    ])
    for (const mode of ['light', 'dark']) {
      await useColourMode(alice, mode === 'dark')
      await alice.screenshot({ path: path.join(shotDir, `narrow-tools-${mode}.png`) })
    }
    await useColourMode(alice, false)
    await panel.locator('.tool-entry', { hasText: '文件' }).locator('input').setInputFiles({ name: 'plan.txt', mimeType: 'text/plain', buffer: Buffer.from('plan') })
    await composer(alice).locator('.input-chip[data-type="file"]').waitFor()
    assert.equal(await panel.count(), 0, 'the panel closes once it has given its files')
  })
})
