import DOMPurify from 'dompurify'

// Content may only link out to web pages, mail and anchors inside the same text.
const allowedUri = /^(?:(?:https?|mailto):|#)/i
const webAddress = /^https?:/i

// Nothing from a message may frame other pages or offer inputs that look like the application's own.
const forbiddenTags = [
  'iframe',
  'frame',
  'frameset',
  'object',
  'embed',
  'form',
  'input',
  'button',
  'textarea',
  'select',
  'option',
  'link',
  'meta',
  'base',
]

function createPurifier() {
  const purifier = DOMPurify(window)
  purifier.addHook('afterSanitizeAttributes', (node) => {
    if (node.tagName === 'A' && webAddress.test(node.getAttribute('href') ?? '')) {
      node.setAttribute('target', '_blank')
      node.setAttribute('rel', 'noopener noreferrer')
    }
    // Pictures load only from web addresses (no local files, no other schemes).
    if (node.tagName === 'IMG' && !webAddress.test(node.getAttribute('src') ?? ''))
      node.removeAttribute('src')
  })
  return purifier
}

let htmlPurifier: ReturnType<typeof DOMPurify> | undefined

/** The last step before rendered text reaches the page. */
export function sanitizeHtml(html: string): string {
  htmlPurifier ??= createPurifier()
  return htmlPurifier.sanitize(html, {
    ALLOWED_URI_REGEXP: allowedUri,
    FORBID_TAGS: [...forbiddenTags, 'style'],
    ADD_ATTR: ['target'],
  })
}

let svgPurifier: ReturnType<typeof DOMPurify> | undefined

/** Diagrams: SVG only (with the diagram's own scoped style sheet), nothing clickable. */
export function sanitizeSvg(svg: string): string {
  svgPurifier ??= createPurifier()
  return svgPurifier.sanitize(svg, {
    USE_PROFILES: { svg: true, svgFilters: true },
    ADD_TAGS: ['style'],
    FORBID_TAGS: [...forbiddenTags, 'a', 'foreignObject'],
  })
}
