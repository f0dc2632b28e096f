import { readFileSync } from 'node:fs'
import path from 'node:path'
import { expect, it } from 'vitest'
import { REACTION_KINDS } from '@/core/chat/reaction-kinds'

it('styles every reaction icon class in the timeline\'s own sheet', () => {
  const sheet = readFileSync(path.join(__dirname, 'emoji-icons.css'), 'utf8')
  const styled = new Set([...sheet.matchAll(/^\.(i-fluent-emoji\\:[a-z-]+) \{\n {2}@apply (i-fluent-emoji:[a-z-]+);/gm)]
    .filter(([, selector, icon]) => selector.replace('\\', '') === icon)
    .map(([, , icon]) => icon))
  expect(REACTION_KINDS.filter(kind => !styled.has(kind.icon)).map(kind => kind.icon)).toEqual([])
})
