// These markdown-it plugins ship without type declarations.
declare module 'markdown-it-sub' {
  import type { MarkdownIt } from 'markdown-it'

  const plugin: (md: MarkdownIt) => void
  export default plugin
}

declare module 'markdown-it-sup' {
  import type { MarkdownIt } from 'markdown-it'

  const plugin: (md: MarkdownIt) => void
  export default plugin
}

declare module 'markdown-it-image-figures' {
  import type { MarkdownIt } from 'markdown-it'

  const plugin: (md: MarkdownIt, options: { figcaption?: boolean | 'alt' | 'title', lazy?: boolean, async?: boolean }) => void
  export default plugin
}

declare module 'markdown-it-texmath' {
  import type { MarkdownIt } from 'markdown-it'

  interface TexEngine {
    renderToString: (tex: string, options?: object) => string
  }
  const plugin: (md: MarkdownIt, options: { engine: TexEngine, delimiters?: string | string[], katexOptions?: object }) => void
  export default plugin
}
