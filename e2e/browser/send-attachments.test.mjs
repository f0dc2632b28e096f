import assert from 'node:assert/strict'
import { Buffer } from 'node:buffer'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { composer, openRoom } from '../support/chat-page.mjs'
import { useColourMode } from '../support/colour-mode.mjs'
import { repoRoot } from '../support/paths.mjs'
import { apiBase, servicePort } from '../support/service.mjs'
import { startSharedService } from '../support/users.mjs'

const MiB = 1024 * 1024
const MessageType = { IMG: 3, FILE: 4, SOUND: 5, VIDEO: 6 }
// Bob's timeline with what he received, light and dark, for a person to look at.
const shotDir = process.env.LUMIVALE_SHOT_DIR ?? path.join(os.tmpdir(), 'lumivale-send-attachments')
// Two frames with a comment block ("hello") between them: re-encoding would drop the comment and the
// second frame.
const TWO_FRAME_GIF = [
  ...[71, 73, 70, 56, 57, 97, 2, 0, 2, 0, 128, 0, 0, 255, 0, 0, 0, 0, 255],
  ...[33, 254, 5, 104, 101, 108, 108, 111, 0],
  ...[33, 249, 4, 0, 10, 0, 0, 0, 44, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 2, 68, 10, 0],
  ...[33, 249, 4, 0, 10, 0, 0, 0, 44, 0, 0, 0, 0, 2, 0, 2, 0, 0, 2, 2, 132, 81, 0],
  59,
]

/** An object's bytes and the type the store serves it with. */
async function stored(key) {
  const response = await fetch(`http://127.0.0.1:${servicePort}/oss/${key}`)
  assert.equal(response.status, 200, key)
  return { bytes: new Uint8Array(await response.arrayBuffer()), type: response.headers.get('content-type') }
}

/** The room's newest messages as the page's own session reads them from the service, oldest first. */
async function latestMessages(page, name, count) {
  const list = await page.evaluate(async ({ base, name }) => {
    const headers = { Authorization: localStorage.getItem('user:token') }
    const contacts = await (await fetch(`${base}chat/contact/page?pageSize=50`, { headers })).json()
    const roomId = contacts.data.list.find(contact => contact.name === name).roomId
    return (await (await fetch(`${base}chat/message/page?roomId=${roomId}&pageSize=50`, { headers })).json()).data.list
  }, { base: apiBase, name })
  return list.slice(-count)
}

/** Waits until Alice's queue has nothing left in flight and the service holds `count` new messages. */
async function sentMessages(page, before, count) {
  const deadline = Date.now() + 60000
  for (;;) {
    const list = await latestMessages(page, 'Bob', count + 1)
    const fresh = list.filter(record => Number(record.message.id) > before)
    if (fresh.length >= count)
      return fresh.slice(-count)
    assert.ok(Date.now() < deadline, `only ${fresh.length} of ${count} messages stored`)
    await new Promise(resolve => setTimeout(resolve, 250))
  }
}

const newestId = async page => Number((await latestMessages(page, 'Bob', 1))[0]?.message.id ?? 0)
const drawn = (page, record) => page.locator(`.chat-message-list .msg-item[data-msg-id="${record.message.id}"]`)

/** Counts the times the composer goes from holding something to empty. */
function countClears(page) {
  return composer(page).evaluate((input) => {
    window.__composerClears = 0
    let held = input.childNodes.length > 0
    new MutationObserver(() => {
      const holds = input.childNodes.length > 0
      if (held && !holds)
        window.__composerClears++
      held = holds
    }).observe(input, { childList: true, subtree: true, characterData: true })
  })
}

describe('browser: sending pictures, files, videos and voice from the composer', () => {
  let world
  let alice
  let bob

  before(async () => {
    await fs.mkdir(shotDir, { recursive: true })
    world = await startSharedService('send-attachments-e2e', { fakeMedia: true })
    alice = await world.signIn('alice_demo', { height: 820 })
    bob = await world.signIn('bob_demo', { height: 820 })
    await openRoom(alice, 'Bob')
    await openRoom(bob, 'Alice')
  })

  after(async () => {
    await world?.stop()
  })

  it('three pictures with a caption go as three picture messages, the caption on the last', async () => {
    // Three PNGs of different shapes, drawn by the browser.
    const shapes = [[320, 200, '#d33'], [180, 300, '#3a3'], [240, 240, '#33d']]
    const pictures = await alice.evaluate(shapes => Promise.all(shapes.map(async ([width, height, colour], index) => {
      const canvas = document.createElement('canvas')
      Object.assign(canvas, { width, height })
      const context = canvas.getContext('2d')
      context.fillStyle = colour
      context.fillRect(0, 0, width, height)
      context.fillStyle = '#fff'
      context.fillRect(width / 4, height / 4, width / 2, height / 2)
      return { name: `shape-${index}.png`, data: canvas.toDataURL('image/png').split(',')[1] }
    })), shapes)
    const before = await newestId(alice)
    await alice.getByTestId('pick-image').setInputFiles(pictures.map(({ name, data }) => ({ name, mimeType: 'image/png', buffer: Buffer.from(data, 'base64') })))
    await composer(alice).locator('.input-chip[data-type="image"]').nth(2).waitFor()
    await composer(alice).press('End')
    await alice.keyboard.type('山谷三景')
    await countClears(alice)
    await alice.keyboard.press('Enter')
    assert.equal(await composer(alice).evaluate(input => input.childNodes.length), 0)

    const records = await sentMessages(alice, before, 3)
    assert.deepEqual(records.map(record => [record.message.type, record.message.content]), [[MessageType.IMG, ''], [MessageType.IMG, ''], [MessageType.IMG, '山谷三景']])
    assert.deepEqual(records.map(record => [record.message.body.width, record.message.body.height]), shapes.map(([width, height]) => [width, height]))
    for (const [index, record] of records.entries()) {
      const message = drawn(bob, record)
      const picture = message.locator('img.msg-img')
      await picture.waitFor()
      await assert.doesNotReject(picture.evaluate(image => image.decode()))
      assert.equal(await picture.evaluate(image => image.naturalWidth), shapes[index][0])
      assert.equal(await message.locator('.msg-caption').count(), index === 2 ? 1 : 0)
    }
    assert.equal((await drawn(bob, records[2]).locator('.msg-caption').textContent()).trim(), '山谷三景')
    assert.equal(await alice.evaluate(() => window.__composerClears), 1)
  })

  it('a dropped 10 MiB file goes up in resumable parts and is stored byte for byte', async () => {
    const parts = []
    const onRequest = (request) => {
      if (request.method() === 'PUT' && /\/buckets\/.+\/uploads\/.+\/\d+$/.test(request.url()))
        parts.push(request.url())
    }
    alice.on('request', onRequest)
    const before = await newestId(alice)
    // The bytes are made in the page, as a file from the desktop would be read there.
    const transfer = await alice.evaluateHandle((size) => {
      const bytes = new Uint8Array(size)
      for (let i = 0; i < size; i++) bytes[i] = (i * 131 + (i >> 12)) & 255
      const data = new DataTransfer()
      data.items.add(new File([bytes], 'trail-map.zip', { type: 'application/zip' }))
      return data
    }, 10 * MiB)
    const form = alice.getByTestId('message-form')
    await form.dispatchEvent('dragover', { dataTransfer: transfer })
    await form.getByText('拖拽文件到此处上传').waitFor()
    await form.dispatchEvent('drop', { dataTransfer: transfer })
    await composer(alice).locator('.input-chip[data-type="file"]').waitFor()
    await alice.keyboard.press('Enter')

    const [record] = await sentMessages(alice, before, 1)
    alice.off('request', onRequest)
    assert.equal(record.message.type, MessageType.FILE)
    assert.equal(record.message.body.size, 10 * MiB)
    assert.equal(parts.length, 3, `part uploads: ${parts.join(', ')}`)
    const expected = new Uint8Array(10 * MiB)
    for (let i = 0; i < expected.length; i++) expected[i] = (i * 131 + (i >> 12)) & 255
    assert.ok(Buffer.from((await stored(record.message.body.url)).bytes).equals(Buffer.from(expected)), 'stored bytes differ')
    const message = drawn(bob, record)
    await message.locator('.msg-file').waitFor()
    assert.equal(await message.locator('.msg-file-name').textContent(), 'trail-map.zip')
    assert.equal(await message.locator('.msg-file-size').textContent(), '10.00 MB')
  })

  it('a pasted GIF is stored and shown as it was', async () => {
    const before = await newestId(alice)
    await composer(alice).evaluate((input, bytes) => {
      const data = new DataTransfer()
      data.items.add(new File([new Uint8Array(bytes)], 'blink.gif', { type: 'image/gif' }))
      input.dispatchEvent(new ClipboardEvent('paste', { clipboardData: data, bubbles: true, cancelable: true }))
    }, TWO_FRAME_GIF)
    await composer(alice).locator('.input-chip[data-type="image"]').waitFor()
    await alice.keyboard.press('Enter')

    const [record] = await sentMessages(alice, before, 1)
    assert.deepEqual([record.message.type, record.message.content], [MessageType.IMG, ''])
    const gif = await stored(record.message.body.url)
    assert.deepEqual([[...gif.bytes], gif.type], [TWO_FRAME_GIF, 'image/gif'])
    const picture = drawn(bob, record).locator('img.msg-img')
    await picture.waitFor()
    await picture.evaluate(image => image.decode())
    assert.equal(await picture.evaluate(image => image.naturalWidth), 2)
    assert.equal(await drawn(bob, record).locator('.msg-caption').count(), 0)
  })

  it('a picked video goes with a cover made from its first frame', async () => {
    const video = await fs.readFile(path.join(repoRoot, 'server/seed-media/hike.webm'))
    const before = await newestId(alice)
    await alice.getByTestId('pick-video').setInputFiles({ name: 'hike.webm', mimeType: 'video/webm', buffer: video })
    await composer(alice).locator('.input-chip[data-type="video"]').waitFor()
    await alice.keyboard.press('Enter')

    const [record] = await sentMessages(alice, before, 1)
    const { body } = record.message
    assert.equal(record.message.type, MessageType.VIDEO)
    assert.ok(Buffer.from((await stored(body.url)).bytes).equals(video), 'stored video differs')
    const { bytes: cover } = await stored(body.thumbUrl)
    assert.deepEqual([...cover.subarray(1, 4)], [...Buffer.from('PNG')])
    // The cover's own size, read from its PNG header, is the one the message states.
    const view = new DataView(cover.buffer, cover.byteOffset)
    assert.deepEqual([view.getUint32(16), view.getUint32(20), cover.length], [body.thumbWidth, body.thumbHeight, body.thumbSize])
    assert.ok(body.thumbWidth > 0 && body.duration >= 1, JSON.stringify(body))

    const message = drawn(bob, record)
    const shown = message.locator('.msg-video img')
    await shown.waitFor()
    await shown.evaluate(image => image.decode())
    assert.equal(await shown.evaluate(image => image.naturalWidth), body.thumbWidth)
    assert.equal((await message.locator('.msg-video-clock').textContent()).trim(), `00:${String(Math.round(body.duration)).padStart(2, '0')}`)
  })

  it('a voice message recorded from the microphone arrives as WebM audio Bob can play', async () => {
    const before = await newestId(alice)
    await alice.getByRole('toolbar', { name: '工具栏' }).getByRole('button', { name: '语音' }).click()
    await alice.getByRole('button', { name: '点击录音' }).click()
    // The pointer rests on the button, which then reads "停止录音".
    const recordButton = alice.locator('.voice-record')
    await recordButton.filter({ hasText: /\s2s\s*$/ }).waitFor({ timeout: 10000 })
    await recordButton.click()
    await alice.locator('.voice-result').waitFor()
    await alice.getByTestId('send-button').click()

    const [record] = await sentMessages(alice, before, 1)
    const { body } = record.message
    assert.equal(record.message.type, MessageType.SOUND)
    assert.ok(body.second >= 2, `recorded ${body.second} s`)
    // Labelled as what it is, and an EBML (WebM) header to prove it.
    const voice = await stored(body.url)
    assert.equal(voice.type, 'audio/webm')
    assert.deepEqual([...voice.bytes.subarray(0, 4)], [0x1A, 0x45, 0xDF, 0xA3])
    const message = drawn(bob, record)
    await message.locator('.msg-sound').waitFor()
    assert.equal((await message.locator('.msg-sound-label').textContent()).trim(), `${body.second}"`)
    // Bob's browser decodes it to about as many seconds of sound as were recorded.
    const decoded = await bob.evaluate(async (url) => {
      const audio = await new AudioContext().decodeAudioData(await (await fetch(url)).arrayBuffer())
      return audio.duration
    }, `http://127.0.0.1:${servicePort}/oss/${body.url}`)
    assert.ok(Math.abs(decoded - body.second) < 1.5, `decoded ${decoded} s for ${body.second} s`)
  })

  it('bob\'s timeline shows what arrived (pictures taken light and dark)', async () => {
    const list = bob.locator('.chat-message-list')
    const types = await list.locator('.msg-item').evaluateAll(items => items.slice(-7).map(item => Number(item.dataset.msgType)))
    assert.deepEqual(types, [MessageType.IMG, MessageType.IMG, MessageType.IMG, MessageType.FILE, MessageType.IMG, MessageType.VIDEO, MessageType.SOUND])
    for (const mode of ['light', 'dark']) {
      await useColourMode(bob, mode === 'dark')
      for (const [name, from] of [['top', 0], ['bottom', 6]]) {
        await list.locator('.msg-item').evaluateAll((items, from) => items.slice(-7)[from].scrollIntoView({ block: from ? 'end' : 'start' }), from)
        await bob.screenshot({ path: path.join(shotDir, `timeline-${name}-${mode}.png`) })
      }
    }
    await useColourMode(bob, false)
  })
})
