export interface Rgb {
  r: number
  g: number
  b: number
}

export interface Hsl {
  h: number
  s: number
  l: number
}

const HEX_COLOR = /^#?([0-9a-f]{6})$/i

// Palettes are recomputed on every theme or mode change from the same few colours.
const rgbCache = new Map<string, Rgb | null>()

/** Only six hexadecimal digits, with or without "#", are readable; anything else gives null. */
export function hexToRgb(color: string): Rgb | null {
  const cached = rgbCache.get(color)
  if (cached !== undefined)
    return cached
  const digits = HEX_COLOR.exec(color.trim())?.[1]
  const rgb = digits
    ? {
        r: Number.parseInt(digits.slice(0, 2), 16),
        g: Number.parseInt(digits.slice(2, 4), 16),
        b: Number.parseInt(digits.slice(4, 6), 16),
      }
    : null
  rgbCache.set(color, rgb)
  return rgb
}

export function clearColorCache(): void {
  rgbCache.clear()
}

function channelHex(channel: number): string {
  return Math.min(255, Math.max(0, Math.round(channel))).toString(16).padStart(2, '0')
}

export function rgbToHex({ r, g, b }: Rgb): string {
  return `#${channelHex(r)}${channelHex(g)}${channelHex(b)}`
}

/** Hue in degrees (0..360), saturation and lightness in 0..1. */
export function rgbToHsl({ r, g, b }: Rgb): Hsl {
  const [rf, gf, bf] = [r / 255, g / 255, b / 255]
  const max = Math.max(rf, gf, bf)
  const min = Math.min(rf, gf, bf)
  const l = (max + min) / 2
  const delta = max - min
  if (delta === 0)
    return { h: 0, s: 0, l }
  const s = delta / (1 - Math.abs(2 * l - 1))
  let h: number
  if (max === rf)
    h = ((gf - bf) / delta) % 6
  else if (max === gf)
    h = (bf - rf) / delta + 2
  else
    h = (rf - gf) / delta + 4
  return { h: (h * 60 + 360) % 360, s, l }
}

export function hslToHex({ h, s, l }: Hsl): string {
  const chroma = (1 - Math.abs(2 * l - 1)) * s
  const x = chroma * (1 - Math.abs(((h / 60) % 2) - 1))
  const m = l - chroma / 2
  const sector = Math.floor(h / 60) % 6
  const [r, g, b] = [
    [chroma, x, 0],
    [x, chroma, 0],
    [0, chroma, x],
    [0, x, chroma],
    [x, 0, chroma],
    [chroma, 0, x],
  ][sector]!
  return rgbToHex({ r: (r + m) * 255, g: (g + m) * 255, b: (b + m) * 255 })
}

/**
 * Moves each channel the given fraction of the way towards white or black. An unreadable colour
 * is returned as written.
 */
export function mixColor(color: string, toward: 'white' | 'black', fraction: number): string {
  const rgb = hexToRgb(color)
  if (!rgb)
    return color
  const target = toward === 'white' ? 255 : 0
  const mix = (channel: number): number => channel + (target - channel) * fraction
  return rgbToHex({ r: mix(rgb.r), g: mix(rgb.g), b: mix(rgb.b) })
}

/** Adds `delta` to the HSL lightness, clamped to 0..1. An unreadable colour is returned as written. */
export function adjustLightness(color: string, delta: number): string {
  const rgb = hexToRgb(color)
  if (!rgb)
    return color
  const hsl = rgbToHsl(rgb)
  return hslToHex({ ...hsl, l: Math.min(1, Math.max(0, hsl.l + delta)) })
}

/** Perceived luminance below the middle; unreadable colours count as light. */
export function isDarkColor(color: string): boolean {
  const rgb = hexToRgb(color)
  // Weights in thousandths keep the comparison exact at the boundary.
  return rgb !== null && 299 * rgb.r + 587 * rgb.g + 114 * rgb.b < 128_000
}

/** "r, g, b" for rgba() in styles; "0, 0, 0" for an unreadable colour. */
export function rgbTriple(color: string): string {
  const rgb = hexToRgb(color)
  return rgb ? `${rgb.r}, ${rgb.g}, ${rgb.b}` : '0, 0, 0'
}
