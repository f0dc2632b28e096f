import { sanitizeSvg } from './sanitize'

type Mermaid = typeof import('mermaid').default

let mermaidModule: Promise<Mermaid> | undefined
let diagramCount = 0

// Mermaid is large: it loads only when an answer holds a diagram.
function loadMermaid(): Promise<Mermaid> {
  mermaidModule ??= import('mermaid').then(module => module.default)
  return mermaidModule
}

/**
 * Draws the "mermaid" placeholders under `root`. Strict mode keeps clicks and HTML labels out of
 * the diagram; a source that does not parse stays as text.
 */
export async function drawDiagrams(root: HTMLElement, dark: boolean): Promise<void> {
  const blocks = [...root.querySelectorAll<HTMLElement>('.md-mermaid:not([data-drawn])')]
  if (!blocks.length)
    return
  const mermaid = await loadMermaid()
  mermaid.initialize({
    startOnLoad: false,
    securityLevel: 'strict',
    htmlLabels: false,
    flowchart: { htmlLabels: false },
    theme: dark ? 'dark' : 'default',
  })
  for (const block of blocks) {
    const source = block.textContent ?? ''
    try {
      const { svg } = await mermaid.render(`md-mermaid-${++diagramCount}`, source)
      block.innerHTML = sanitizeSvg(svg)
      block.dataset.drawn = 'true'
    }
    catch (error) {
      block.dataset.drawn = 'failed'
      console.warn('diagram not drawn:', error)
    }
  }
}
