// @vitest-environment jsdom
import { beforeEach, describe, expect, it, vi } from 'vitest'
import { drawDiagrams } from './diagrams'

const mermaid = vi.hoisted(() => ({ initialize: vi.fn(), render: vi.fn() }))
vi.mock('mermaid', () => ({ default: mermaid }))

function placeholder(source: string): HTMLElement {
  const root = document.createElement('div')
  root.innerHTML = `<div class="md-mermaid">${source}</div>`
  return root
}

describe('diagram drawing', () => {
  beforeEach(() => {
    mermaid.initialize.mockReset()
    mermaid.render.mockReset()
  })

  it.each([[false, 'default'], [true, 'dark']])('runs mermaid in strict mode (dark %s)', async (dark, theme) => {
    mermaid.render.mockResolvedValue({ svg: '<svg><g/></svg>' })
    await drawDiagrams(placeholder('graph TD'), dark)
    expect(mermaid.initialize).toHaveBeenCalledWith(expect.objectContaining({ securityLevel: 'strict', htmlLabels: false, theme }))
  })

  it('sanitises what mermaid returns before it reaches the page', async () => {
    mermaid.render.mockResolvedValue({
      svg: '<svg><script>alert(1)</script><g onclick="alert(1)"><foreignObject><iframe></iframe></foreignObject><text>A</text></g></svg>',
    })
    const root = placeholder('graph TD')
    await drawDiagrams(root, false)
    const block = root.querySelector('.md-mermaid')!
    expect(block.querySelector('script, iframe, foreignObject, [onclick]')).toBeNull()
    expect(block.querySelector('text')?.textContent).toBe('A')
  })

  it('keeps the source as text when it does not parse, and draws each block once', async () => {
    vi.spyOn(console, 'warn').mockImplementation(() => {})
    mermaid.render.mockRejectedValue(new Error('Parse error'))
    const root = placeholder('not a diagram')
    await drawDiagrams(root, false)
    await drawDiagrams(root, false)
    expect(root.textContent).toBe('not a diagram')
    expect(mermaid.render).toHaveBeenCalledTimes(1)
  })
})
