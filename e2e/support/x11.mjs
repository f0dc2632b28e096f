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
