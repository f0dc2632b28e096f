import { describe, expect, it } from 'vitest'
import { adjustLightness, hexToRgb, hslToHex, isDarkColor, mixColor, rgbToHsl, rgbTriple } from './color'

describe('colour functions', () => {
  it.each([
    ['#5d33f6', { r: 93, g: 51, b: 246 }],
    ['5D33F6', { r: 93, g: 51, b: 246 }],
    ['#fff', null],
    ['#5d33f6aa', null],
    ['rgb(1, 2, 3)', null],
    ['', null],
  ])('reads %j as %j', (color, rgb) => {
    expect(hexToRgb(color)).toEqual(rgb)
    // A second read comes from the cache and must be the same.
    expect(hexToRgb(color)).toEqual(rgb)
  })

  it.each([
    ['#ff0000', { h: 0, s: 1, l: 0.5 }],
    ['#00ff00', { h: 120, s: 1, l: 0.5 }],
    ['#0000ff', { h: 240, s: 1, l: 0.5 }],
    ['#808080', { h: 0, s: 0, l: 128 / 255 }],
  ])('converts %s to HSL and back', (color, hsl) => {
    const converted = rgbToHsl(hexToRgb(color)!)
    expect(converted.h).toBeCloseTo(hsl.h)
    expect(converted.s).toBeCloseTo(hsl.s)
    expect(converted.l).toBeCloseTo(hsl.l)
    expect(hslToHex(converted)).toBe(color)
  })

  it.each([
    ['#5d33f6', 'white', 0.9, '#efebfe'],
    ['#5d33f6', 'black', 0.5, '#2f1a7b'],
    ['#000000', 'white', 0.5, '#808080'],
    ['#ffffff', 'black', 1, '#000000'],
    ['#abc', 'white', 0.5, '#abc'],
  ] as const)('mixes %s towards %s by %d into %s', (color, toward, fraction, mixed) => {
    expect(mixColor(color, toward, fraction)).toBe(mixed)
  })

  it.each([
    ['#ff0000', -0.2, '#990000'],
    ['#ff0000', 0.2, '#ff6666'],
    ['#ffffff', 0.2, '#ffffff'],
    ['#000000', -0.2, '#000000'],
    ['red', 0.2, 'red'],
  ])('moves the lightness of %s by %d to %s', (color, delta, adjusted) => {
    expect(adjustLightness(color, delta)).toBe(adjusted)
  })

  it.each([
    ['#000000', true],
    ['#5d33f6', true],
    ['#7f7f7f', true],
    ['#808080', false],
    ['#ffbf11', false],
    ['#fff', false],
  ])('%s is dark: %s', (color, dark) => {
    expect(isDarkColor(color)).toBe(dark)
  })

  it.each([
    ['#5d33f6', '93, 51, 246'],
    ['#000', '0, 0, 0'],
    ['not a colour', '0, 0, 0'],
  ])('writes the triple of %s as "%s"', (color, triple) => {
    expect(rgbTriple(color)).toBe(triple)
  })
})
