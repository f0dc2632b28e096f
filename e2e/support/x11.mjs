import { execFile } from 'node:child_process'
import { promisify } from 'node:util'
import { startProcess, waitFor } from './process.mjs'

const run = promisify(execFile)

// Pointer and keyboard input on a private display, as a user would give it.
export function xdotool(display, ...args) {
  return run('xdotool', args.map(String), { env: { ...process.env, DISPLAY: display } })
}

// An XEmbed system tray (trayer) at the top right of the display.
export async function startTrayHost(display) {
  const trayer = startProcess('trayer', ['--edge', 'top', '--align', 'right', '--widthtype', 'request', '--height', '32'], {
    env: { ...process.env, DISPLAY: display },
  })
  await waitFor(async () => (await windowTree(display)).includes('"panel": ("panel" "trayer")'), { what: 'the tray panel' })
  return trayer
}

// A compositing manager (xcompmgr) on the display, up once it has made its selection window.
export async function startCompositor(display) {
  const compositor = startProcess('xcompmgr', [], { env: { ...process.env, DISPLAY: display } })
  await waitFor(async () => (await windowTree(display)).includes('"xcompmgr"'), { what: 'the compositing manager' })
  return compositor
}

async function windowTree(display) {
  const { stdout } = await run('xwininfo', ['-root', '-tree'], { env: { ...process.env, DISPLAY: display } })
  return stdout
}

// The centre of the program's icon embedded in the tray, in screen pixels.
export async function trayIconCentre(display) {
  return waitFor(async () => {
    const lines = (await windowTree(display)).split('\n')
    const panel = lines.findIndex(line => line.includes('"panel": ("panel" "trayer")'))
    const icon = lines.slice(panel + 1).find(line => line.includes('("lumivale" "com.lumivale.chat")'))
    const match = icon?.match(/(\d+)x(\d+)\+-?\d+\+-?\d+\s+\+(-?\d+)\+(-?\d+)/)
    if (!match)
      return null
    const [, width, height, x, y] = match.map(Number)
    return { x: x + Math.floor(width / 2), y: y + Math.floor(height / 2) }
  }, { what: 'the tray icon' })
}

// The program's windows on screen, by X window id (the tray menu is one while it is open).
export async function visibleProgramWindows(display) {
  try {
    const { stdout } = await xdotool(display, 'search', '--onlyvisible', '--classname', 'lumivale')
    return stdout.trim().split('\n').filter(Boolean)
  }
  catch {
    return [] // xdotool fails when nothing matches
  }
}

// The X root as the screen shows it (ImageMagick's import), with each pixel's colour as "#rrggbb".
export async function screenshot(display) {
  const { stdout } = await run('import', ['-silent', '-window', 'root', '-depth', '8', 'ppm:-'], {
    env: { ...process.env, DISPLAY: display },
    encoding: 'buffer',
    maxBuffer: 64 * 1024 * 1024,
  })
  // Binary PPM: "P6", width, height and maximum value, each followed by one whitespace byte.
  const header = stdout.subarray(0, 32).toString('latin1').match(/^P6\s(\d+)\s(\d+)\s255\s/)
  if (!header)
    throw new Error('the screenshot is not an 8-bit PPM')
  const width = Number(header[1])
  const height = Number(header[2])
  return {
    width,
    height,
    colourAt(x, y) {
      const at = header[0].length + (y * width + x) * 3
      return `#${[...stdout.subarray(at, at + 3)].map(v => v.toString(16).padStart(2, '0')).join('')}`
    },
  }
}
