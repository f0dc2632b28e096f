import { describe, expect, it } from 'vitest'
import { controlSizeOf, pageLabel, pathWithoutSection, pathWithSection, selectedSection, shownPage, visibleSections, wideRedirect } from './setting-sections'

describe('section menu', () => {
  it('lists the sections in order, without shortcuts on narrow windows', () => {
    expect(visibleSections(false).map(section => section.label)).toEqual(['通知', '主题与字体', '音频设置', '快捷键', '新特性', '数据与存储', '系统与更新'])
    expect(visibleSections(true).map(section => section.value)).not.toContain('shortcut')
  })
})

describe('redirect rules', () => {
  it.each([
    ['/setting', '/setting/notification'],
    ['/setting/', '/setting/notification'],
    ['/desktop/setting', '/desktop/setting/notification'],
    ['/setting/appearance', undefined],
    // The translation tools are not in the menu but are a page of their own.
    ['/setting/tools', undefined],
    ['/desktop/setting/storage', undefined],
  ])('a wide window at %s goes to %s', (path, target) => {
    expect(wideRedirect(path)).toBe(target)
  })

  it.each([
    ['/setting', 'system', '/setting/system'],
    ['/setting/notification', 'appearance', '/setting/appearance'],
    ['/desktop/setting/tools', 'storage', '/desktop/setting/storage'],
    ['/desktop/setting', 'shortcut', '/desktop/setting/shortcut'],
  ] as const)('choosing at %s the section %s leads to %s', (path, type, target) => {
    expect(pathWithSection(path, type)).toBe(target)
  })

  it.each([
    ['/setting/storage', '/setting'],
    ['/desktop/setting/system', '/desktop/setting'],
    ['/setting', '/setting'],
  ])('clearing the choice at %s leads to %s', (path, target) => {
    expect(pathWithoutSection(path)).toBe(target)
  })
})

describe('chosen section', () => {
  it.each([
    ['/setting/appearance', false, 'appearance', 'appearance'],
    ['/setting', false, undefined, undefined],
    ['/setting/unknown', false, undefined, undefined],
    // Hidden on narrow windows: the menu marks nothing and the frame shows no page.
    ['/setting/shortcut', true, undefined, undefined],
    ['/setting/shortcut', false, 'shortcut', 'shortcut'],
    // Reachable by its route only: shown, but no menu entry is marked.
    ['/setting/tools', false, 'tools', undefined],
    ['/setting/tools', true, 'tools', undefined],
  ] as const)('%s (narrow: %s) shows %s and marks %s', (path, narrow, shown, selected) => {
    expect(shownPage(path, narrow)).toBe(shown)
    expect(selectedSection(path, narrow)).toBe(selected)
  })

  it('heads the translation tools with their own label', () => {
    expect([pageLabel('storage'), pageLabel('tools'), pageLabel(undefined)]).toEqual(['数据与存储', '翻译工具', ''])
  })
})

describe('control size', () => {
  it.each([[12, 'small'], [15, 'small'], [16, 'default'], [20, 'default'], [21, 'large'], [24, 'large']] as const)('font size %i gives %s', (size, control) => {
    expect(controlSizeOf(size)).toBe(control)
  })
})
