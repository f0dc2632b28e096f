import assert from 'node:assert/strict'
import fs from 'node:fs/promises'
import os from 'node:os'
import path from 'node:path'
import { after, before, describe, it } from 'node:test'
import { build } from 'vite'
import { startBrowser } from '../support/browser.mjs'
import { repoRoot } from '../support/paths.mjs'
import { apiBase, startService } from '../support/service.mjs'
import { startStaticSite } from '../support/static.mjs'
import { signInDevice } from '../support/users.mjs'

const MiB = 1024 * 1024
// One white pixel with a comment block ("hello"), which re-encoding would drop.
const DOT_GIF = [71, 73, 70, 56, 57, 97, 1, 0, 1, 0, 128, 0, 0, 255, 255, 255, 0, 0, 0, 33, 254, 5, 104, 101, 108, 108, 111, 0, 33, 249, 4, 0, 0, 0, 0, 0, 44, 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 68, 1, 0, 59]

// The client's own upload module, built for the browser as the client build does, on a page of its own.
async function buildUploadPage(dir) {
  await build({
    configFile: false,
    logLevel: 'warn',
    root: repoRoot,
    resolve: { alias: { '@': path.join(repoRoot, 'client') } },
    define: { 'process.env.NODE_ENV': '"production"' },
    build: {
      outDir: dir,
      emptyOutDir: true,
      target: 'chrome102',
      lib: { entry: path.join(repoRoot, 'client/core/oss/upload.ts'), formats: ['es'], fileName: () => 'upload.js' },
    },
  })
  await fs.writeFile(path.join(dir, 'index.html'), '<!doctype html><title>upload</title>')
}

describe('uploads through the client with the storage library', () => {
  let service, site, browser, page, token, buildDir

  before(async () => {
    buildDir = await fs.mkdtemp(path.join(os.tmpdir(), 'lumivale-upload-page-'))
    await buildUploadPage(buildDir)
    site = await startStaticSite(buildDir)
    service = await startService({ corsOrigins: [site.origin] })
    browser = await startBrowser()
    page = await browser.context.newPage()
    await page.goto(`${site.origin}/index.html`)
    token = (await signInDevice('alice_demo')).token
  })

  after(async () => {
    await browser?.stop()
    await service?.stop()
    await site?.stop()
    if (buildDir)
      await fs.rm(buildDir, { recursive: true, force: true })
  })

  async function grant(kind) {
    const reply = await (await fetch(`${apiBase}res/user/${kind}`, { headers: { Authorization: token } })).json()
    assert.equal(reply.code, 20000, reply.message)
    return reply.data
  }

  // Makes the file in the page (`make` is page code), uploads it with uploadFile, and answers the
  // result with the bytes that were chosen.
  async function upload(kind, make, options = {}) {
    const config = await grant(kind)
    return page.evaluate(async ({ make, config, options }) => {
      const { createOssFile, uploadFile } = await import('/upload.js')
      // eslint-disable-next-line no-new-func
      const file = await new Function(`return (${make})()`)()
      const handle = createOssFile(file)
      const result = await uploadFile(handle, { ...options, uploadTokenConfig: config })
      return {
        success: result.success,
        error: result.error,
        key: handle.key,
        status: handle.status,
        percent: handle.percent,
        original: [...new Uint8Array(await file.arrayBuffer())],
      }
    }, { make: String(make), config, options })
  }

  async function stored(key) {
    const response = await fetch(`http://127.0.0.1:9527/oss/${key}`)
    assert.equal(response.status, 200)
    return new Uint8Array(await response.arrayBuffer())
  }

  const patterned = size => `async () => {
    const bytes = new Uint8Array(${size})
    for (let i = 0; i < bytes.length; i++) bytes[i] = (i * 131 + (i >> 12)) & 255
    return new File([bytes], 'data.bin', { type: 'application/zip' })
  }`

  for (const [name, size] of [['1 MiB in one form upload', MiB], ['10 MiB in resumable 4 MiB parts', 10 * MiB]]) {
    it(`stores a ${name} byte for byte`, async () => {
      const result = await upload('file', patterned(size))
      assert.equal(result.success, true, result.error)
      assert.equal(result.status, 'success')
      assert.equal(result.percent, 100)
      assert.deepEqual(await stored(result.key), Uint8Array.from(result.original))
    })
  }

  it('stores a GIF unchanged', async () => {
    const result = await upload('image', `async () => new File([new Uint8Array(${JSON.stringify(DOT_GIF)})], 'dot.gif', { type: 'image/gif' })`)
    assert.equal(result.success, true, result.error)
    assert.deepEqual(await stored(result.key), Uint8Array.from(result.original))
  })

  it('compresses a 3 MiB JPEG before it is stored', async () => {
    const result = await upload('image', async () => {
      const canvas = document.createElement('canvas')
      // Noise at full quality takes close to three bytes a pixel: just under 3 MiB.
      canvas.width = 1200
      canvas.height = 860
      const context = canvas.getContext('2d')
      const pixels = context.createImageData(canvas.width, canvas.height)
      for (let i = 0; i < pixels.data.length; i++) pixels.data[i] = i % 4 === 3 ? 255 : (Math.random() * 256) | 0
      context.putImageData(pixels, 0, 0)
      const blob = await new Promise(resolve => canvas.toBlob(resolve, 'image/jpeg', 1))
      return new File([blob], 'noise.jpg', { type: 'image/jpeg' })
    })
    assert.equal(result.success, true, result.error)
    assert.ok(result.original.length > 2.5 * MiB && result.original.length <= 3 * MiB, `original of ${result.original.length} bytes`)
    const saved = await stored(result.key)
    assert.ok(saved.length < result.original.length * 0.8, `stored ${saved.length} of ${result.original.length} bytes`)
    assert.deepEqual([...saved.slice(0, 3)], [0xFF, 0xD8, 0xFF])
  })

  it('tells the user the storage refused a file over its limit (code 413)', async () => {
    // A picture token allows 3 MiB; a GIF is sent as it is, so the storage sees all of it.
    const result = await upload('image', `async () => {
      const bytes = new Uint8Array(${3.5 * MiB})
      bytes.set(${JSON.stringify(DOT_GIF)})
      return new File([bytes], 'big.gif', { type: 'image/gif' })
    }`)
    assert.equal(result.success, false)
    assert.equal(result.status, 'warning')
    assert.equal(result.error, '请求资源大小大于指定的最大值！')
  })
})
