// @vitest-environment jsdom
// DOMPurify does not work under happy-dom (it keeps scripts there); jsdom is what it supports.
import { describe, expect, it } from 'vitest'
import { renderMarkdown } from './index'
import { sanitizeHtml, sanitizeSvg } from './sanitize'

/** Everything in `html` that could run code, frame a page or take input once placed in a page. */
function activeParts(html: string): string[] {
  const root = document.createElement('div')
  root.innerHTML = html
  const found: string[] = []
  for (const element of root.querySelectorAll('*')) {
    const tag = element.tagName.toLowerCase()
    if (['script', 'iframe', 'frame', 'object', 'embed', 'input', 'form', 'button', 'textarea', 'select', 'foreignobject'].includes(tag))
      found.push(tag)
    for (const { name, value } of element.attributes) {
      if (name.startsWith('on'))
        found.push(`${tag}[${name}]`)
      if (/href|src|action/.test(name) && !/^(?:https?:|mailto:|#)/i.test(value.trim()))
        found.push(`${tag}[${name}=${value}]`)
    }
  }
  return found
}

describe('markdown against hostile text', () => {
  it.each([
    ['script tag', '<script>alert(1)</script>'],
    ['event handler', '<img src="x" onerror="alert(1)">'],
    ['inline event handler', 'hi <b onmouseover="alert(1)">there</b>'],
    ['javascript link', '[go](javascript:alert(1))'],
    ['entity-encoded javascript link', '[go](&#106;avascript:alert(1))'],
    ['javascript autolink', '<javascript:alert(1)>'],
    ['data link', '[go](data:text/html;base64,PHNjcmlwdD5hbGVydCgxKTwvc2NyaXB0Pg==)'],
    ['vbscript link', '[go](vbscript:msgbox(1))'],
    ['picture from a script address', '![x](javascript:alert(1))'],
    ['svg with script', '<svg><script>alert(1)</script></svg>'],
    ['svg onload', '<svg onload="alert(1)"></svg>'],
    ['iframe', '<iframe src="https://example.com"></iframe>'],
    ['form input', '<form action="https://evil.example"><input name="password"></form>'],
    ['link in a title', '[a](https://example.com "x\\" onmouseover=\\"alert(1)")'],
    ['tex href', '$\\href{javascript:alert(1)}{click}$'],
    ['tex url', '$$\\url{javascript:alert(1)}$$'],
    ['tex html data', '$\\htmlData{onclick=alert(1)}{x}$'],
    ['tex include graphics', '$\\includegraphics{javascript:alert(1)}$'],
    ['mermaid click handler', '```mermaid\ngraph TD\nA-->B\nclick A call alert()\n```'],
    ['mermaid html label', '```mermaid\ngraph TD\nA["<img src=x onerror=alert(1)>"]\n```'],
  ])('%s stays inert', (_, source) => {
    expect(activeParts(renderMarkdown(source))).toEqual([])
  })

  it('shows raw HTML as text instead of dropping it', () => {
    const root = document.createElement('div')
    root.innerHTML = renderMarkdown('<b>bold</b>')
    expect(root.querySelector('b')).toBeNull()
    expect(root.textContent).toContain('<b>bold</b>')
  })

  it('keeps an unsafe link as plain text', () => {
    const root = document.createElement('div')
    root.innerHTML = renderMarkdown('[go](javascript:alert(1))')
    expect(root.querySelector('a')).toBeNull()
    expect(root.textContent).toContain('go')
  })
})

describe('the sanitiser as the last step', () => {
  it.each([
    ['script', '<p>a</p><script>alert(1)</script>'],
    ['event handler', '<img src="https://x.example/a.png" onerror="alert(1)">'],
    ['javascript link', '<a href="javascript:alert(1)">x</a>'],
    ['data link', '<a href="data:text/html,<script>alert(1)</script>">x</a>'],
    ['svg script link', '<svg><a xlink:href="javascript:alert(1)"><text>x</text></a></svg>'],
    ['math link', '<math><mi xlink:href="javascript:alert(1)">x</mi></math>'],
    ['iframe', '<iframe src="https://example.com" allowfullscreen></iframe>'],
    ['input', '<input type="checkbox" checked>'],
    ['form', '<form action="https://evil.example"><button>send</button></form>'],
    ['object', '<object data="https://evil.example/x.swf"></object>'],
    ['local picture', '<img src="file:///etc/passwd">'],
  ])('%s is removed', (_, html) => {
    expect(activeParts(sanitizeHtml(html))).toEqual([])
  })

  it.each([
    ['svg script', '<svg><script>alert(1)</script><g/></svg>'],
    ['svg handler', '<svg><g onclick="alert(1)"><rect/></g></svg>'],
    ['foreign object', '<svg><foreignObject><iframe src="https://e.example"></iframe></foreignObject></svg>'],
    ['svg link', '<svg><a href="javascript:alert(1)"><text>x</text></a></svg>'],
  ])('diagram %s is removed', (_, svg) => {
    expect(activeParts(sanitizeSvg(svg))).toEqual([])
  })

  it('opens web links in a new window and keeps mail links', () => {
    const root = document.createElement('div')
    root.innerHTML = sanitizeHtml('<a href="https://example.com">w</a><a href="mailto:a@b.example">m</a>')
    const [web, mail] = root.querySelectorAll('a')
    expect([web.target, web.rel]).toEqual(['_blank', 'noopener noreferrer'])
    expect(mail.getAttribute('href')).toBe('mailto:a@b.example')
  })
})

describe('markdown features', () => {
  function render(source: string, lineNumbers = false): HTMLElement {
    const root = document.createElement('div')
    root.innerHTML = renderMarkdown(source, { lineNumbers })
    return root
  }

  it('draws task items as marked boxes, not inputs', () => {
    const root = render('- [x] done\n- [ ] open')
    const boxes = [...root.querySelectorAll('.md-task-box')].map(box => box.getAttribute('aria-checked'))
    expect(boxes).toEqual(['true', 'false'])
    expect(root.textContent).not.toContain('[x]')
  })

  it('heads code with its language and numbers its lines when asked', () => {
    const source = '```ts\nconst a = 1\nconst b = 2\n```'
    const numbered = render(source, true)
    expect(numbered.querySelector('.md-code-lang')?.textContent).toBe('ts')
    expect(numbered.querySelector('.md-code-gutter')?.textContent).toBe('1\n2')
    expect(numbered.querySelector('code')?.textContent).toBe('const a = 1\nconst b = 2\n')
    expect(render(source).querySelector('.md-code-gutter')).toBeNull()
  })

  it('leaves mermaid fences as placeholders holding their source', () => {
    expect(render('```mermaid\ngraph TD\nA-->B\n```').querySelector('.md-mermaid')?.textContent).toBe('graph TD\nA-->B\n')
  })

  it.each([
    ['inline math', 'area $a^2$ here', '.katex'],
    ['block math', '$$\n\\frac{1}{2}\n$$', '.katex-display'],
    ['subscript', 'H~2~O', 'sub'],
    ['superscript', '2^10^', 'sup'],
    ['admonition', '> [!WARNING]\n> careful', '.markdown-alert-warning'],
    ['heading anchor', '## 标题', 'h2[id]'],
    ['bare address', 'see https://example.com now', 'a[href="https://example.com"]'],
    ['captioned picture', '![山](https://x.example/m.png "山顶")', 'figure figcaption'],
  ])('renders %s', (_, source, selector) => {
    expect(render(source).querySelector(selector)).not.toBeNull()
  })

  it('keeps single line breaks', () => {
    expect(render('one\ntwo').querySelector('br')).not.toBeNull()
  })
})
