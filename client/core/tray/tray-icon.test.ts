import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest'
import { createTrayIcon } from './tray-icon'

const images = { fallback: '/r/icons/icon.png', online: '/r/res/online.png', offline: '/r/res/offline.png', message: '/r/res/msg.png' }

function setup({ showsEmptyImage = false, found = true, failing = [] as Array<string | null> } = {}) {
  const shown: Array<string | null> = []
  const icon = createTrayIcon(images, {
    lookUp: vi.fn(async () => found),
    setImage: vi.fn(async (image: string | null) => {
      shown.push(image)
      if (failing.includes(image))
        throw new Error('cannot read the image')
    }),
    showsEmptyImage,
  })
  return { icon, shown }
}

beforeEach(() => {
  vi.useFakeTimers()
  vi.spyOn(console, 'error').mockImplementation(() => {})
})
afterEach(() => {
  vi.useRealTimers()
  vi.restoreAllMocks()
})

describe('tray icon: online image and new-message blink', () => {
  it.each([
    ['Windows blinks to an empty image', true, [images.message, null, images.message, null]],
    ['other trays blink back to the active image', false, [images.message, images.online, images.message, images.online]],
  ])('%s every 500 ms and stops on the active image', async (_, showsEmptyImage, phases) => {
    const { icon, shown } = setup({ showsEmptyImage })
    await icon.start()
    icon.setOnline(true)
    await icon.startBlink()
    await vi.advanceTimersByTimeAsync(499)
    expect(shown).toEqual([images.fallback, images.online])
    await vi.advanceTimersByTimeAsync(1501)
    expect(shown.slice(2)).toEqual(phases)
    icon.stopBlink()
    await vi.advanceTimersByTimeAsync(2000)
    expect(shown.slice(6)).toEqual([images.online])
  })

  it('follows the online state, setting each change once', async () => {
    const { icon, shown } = setup()
    await icon.start()
    for (const online of [false, false, true, true, false])
      icon.setOnline(online)
    await vi.advanceTimersByTimeAsync(0)
    expect(shown).toEqual([images.fallback, images.offline, images.online, images.offline])
  })

  it('starting the blink again keeps a single timer', async () => {
    const { icon, shown } = setup({ showsEmptyImage: true })
    await icon.start()
    await icon.startBlink()
    await icon.startBlink()
    await vi.advanceTimersByTimeAsync(500)
    expect(shown.slice(1)).toEqual([images.message])
  })

  it('a failed image falls back to the program icon', async () => {
    const { icon, shown } = setup({ failing: [images.offline] })
    await icon.start()
    icon.setOnline(false)
    await vi.advanceTimersByTimeAsync(0)
    expect(shown).toEqual([images.fallback, images.offline, images.fallback])
    expect(console.error).toHaveBeenCalledWith('设置托盘图标失败', expect.any(Error))
  })

  it('without an icon in the host nothing is set and nothing blinks', async () => {
    const { icon, shown } = setup({ found: false })
    await icon.start()
    icon.setOnline(true)
    await icon.startBlink()
    await vi.advanceTimersByTimeAsync(2000)
    expect(shown).toEqual([])
  })
})
