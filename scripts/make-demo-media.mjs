// The demo seed's pictures, video and voice message, drawn and recorded in Chromium so they are real
// media every viewer can open: a mountain photo, a two-second WebM (VP8) hike with its cover, and a
// three-second WebM (Opus) voice message.
// Usage: node scripts/make-demo-media.mjs <out-dir>
import { Buffer } from 'node:buffer'
import fs from 'node:fs/promises'
import path from 'node:path'
import process from 'node:process'
import { chromium } from 'playwright-core'

const out = process.argv[2]

// Runs in the page: a sky, two ridges and a sun; `shift` moves the sun, so video frames differ.
function drawScene(width, height, shift) {
  const canvas = document.createElement('canvas')
  canvas.width = width
  canvas.height = height
  const g = canvas.getContext('2d')
  const sky = g.createLinearGradient(0, 0, 0, height)
  sky.addColorStop(0, '#4a6fd8')
  sky.addColorStop(1, '#f5c9a7')
  g.fillStyle = sky
  g.fillRect(0, 0, width, height)
  g.fillStyle = '#fff3c4'
  g.beginPath()
  g.arc(width * (0.25 + shift * 0.5), height * 0.3, height * 0.09, 0, Math.PI * 2)
  g.fill()
  const ridge = (color, base, peaks) => {
    g.fillStyle = color
    g.beginPath()
    g.moveTo(0, height)
    for (const [x, y] of peaks)
      g.lineTo(x * width, (base - y) * height)
    g.lineTo(width, height)
    g.fill()
  }
  ridge('#5a4c9c', 0.95, [[0, 0.3], [0.2, 0.55], [0.38, 0.35], [0.6, 0.62], [0.82, 0.4], [1, 0.5]])
  ridge('#2d2a5c', 1, [[0, 0.15], [0.25, 0.32], [0.45, 0.18], [0.7, 0.36], [1, 0.2]])
  return canvas
}

async function main() {
  await fs.mkdir(out, { recursive: true })
  const browser = await chromium.launch({
    executablePath: process.env.LUMIVALE_CHROMIUM ?? '/usr/bin/chromium',
    args: ['--no-sandbox', '--autoplay-policy=no-user-gesture-required'],
  })
  const page = await browser.newPage()
  await page.addScriptTag({ content: drawScene.toString() })
  const files = await page.evaluate(async () => {
    const bytes = async blob => Array.from(new Uint8Array(await blob.arrayBuffer()))
    const png = canvas => new Promise(resolve => canvas.toBlob(resolve, 'image/png'))
    const record = (stream, mimeType, seconds, onFrame) => new Promise((resolve) => {
      const recorder = new MediaRecorder(stream, { mimeType })
      const chunks = []
      recorder.ondataavailable = event => chunks.push(event.data)
      recorder.onstop = () => resolve(new Blob(chunks, { type: mimeType }))
      recorder.start()
      const started = performance.now()
      const tick = () => {
        const elapsed = (performance.now() - started) / 1000
        if (elapsed >= seconds)
          return recorder.stop()
        onFrame?.(elapsed / seconds)
        requestAnimationFrame(tick)
      }
      tick()
    })

    const scene = drawScene // added to the page above
    const photo = await png(scene(640, 400, 0.2))
    const cover = await png(scene(288, 162, 0))

    const screen = document.createElement('canvas')
    screen.width = 640
    screen.height = 360
    const video = await record(screen.captureStream(30), 'video/webm;codecs=vp8', 2, (t) => {
      screen.getContext('2d').drawImage(scene(640, 360, t), 0, 0)
    })

    // A voice-like tone: a low hum with a slow rise and fall of pitch and loudness.
    const audio = new AudioContext()
    const voice = audio.createOscillator()
    const level = audio.createGain()
    voice.type = 'triangle'
    voice.frequency.setValueAtTime(180, audio.currentTime)
    voice.frequency.linearRampToValueAtTime(240, audio.currentTime + 1.5)
    voice.frequency.linearRampToValueAtTime(160, audio.currentTime + 3)
    level.gain.setValueAtTime(0.05, audio.currentTime)
    level.gain.linearRampToValueAtTime(0.3, audio.currentTime + 0.5)
    level.gain.linearRampToValueAtTime(0.05, audio.currentTime + 3)
    const sink = audio.createMediaStreamDestination()
    voice.connect(level).connect(sink)
    voice.start()
    const sound = await record(sink.stream, 'audio/webm;codecs=opus', 3)
    voice.stop()

    return { 'photo.png': await bytes(photo), 'cover.png': await bytes(cover), 'hike.webm': await bytes(video), 'voice.webm': await bytes(sound) }
  })
  await browser.close()
  for (const [name, data] of Object.entries(files)) {
    await fs.writeFile(path.join(out, name), Buffer.from(data))
    process.stdout.write(`wrote ${path.join(out, name)} (${data.length} bytes)\n`)
  }
}

main().catch((error) => {
  console.error(error)
  process.exitCode = 1
})
