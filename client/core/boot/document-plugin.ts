import type { HtmlTagDescriptor, Plugin } from 'vite'
import {
  BOOT_TITLE,
  BRAND_COLOR,
  PRODUCT_DESCRIPTION,
  PRODUCT_KEYWORDS,
  PRODUCT_NAME,
} from '../constants/product.ts'
import { COLOR_MODE_STORAGE_KEY, OS_TYPE_STORAGE_KEY } from '../constants/storage-keys.ts'
import { BOOT_PLACEHOLDER_ID } from './placeholder.ts'
import { bootScriptText } from './root-class.ts'

const meta = (attrs: Record<string, string>): HtmlTagDescriptor => ({ tag: 'meta', attrs, injectTo: 'head' })

// The window colours live here, before any stylesheet loads, so the placeholder and the page that
// replaces it paint the same background.
const placeholderStyle = `
:root { --window-bg: #f5f6fa; --window-radius: 10px; --window-border: rgba(15, 23, 42, 0.12); }
:root.dark { --window-bg: #18181c; --window-border: rgba(255, 255, 255, 0.1); }
#${BOOT_PLACEHOLDER_ID} {
  position: fixed; inset: 0; z-index: 9999;
  display: flex; flex-direction: column; align-items: center; justify-content: center; gap: 16px;
  background: var(--window-bg); color: ${BRAND_COLOR};
  font: 600 22px/1.4 system-ui, "PingFang SC", "Microsoft YaHei", "Noto Sans CJK SC", sans-serif;
  letter-spacing: 4px;
}
:root.desktop:not([data-window-opaque='true']) #${BOOT_PLACEHOLDER_ID} { border-radius: var(--window-radius); }
#${BOOT_PLACEHOLDER_ID} img { width: 88px; height: 88px; }
`

/** Head texts, the root-class script and the start-up placeholder of the boot document. */
export function bootDocument(): Plugin {
  return {
    name: 'lumivale-boot-document',
    transformIndexHtml: () => [
      { tag: 'title', children: BOOT_TITLE, injectTo: 'head' },
      meta({ name: 'description', content: PRODUCT_DESCRIPTION }),
      meta({ name: 'keywords', content: PRODUCT_KEYWORDS }),
      meta({ name: 'theme-color', content: BRAND_COLOR }),
      meta({ property: 'og:type', content: 'website' }),
      meta({ property: 'og:title', content: BOOT_TITLE }),
      meta({ property: 'og:description', content: PRODUCT_DESCRIPTION }),
      meta({ property: 'og:image', content: '/logo.png' }),
      meta({ name: 'twitter:card', content: 'summary' }),
      meta({ name: 'twitter:title', content: BOOT_TITLE }),
      meta({ name: 'twitter:description', content: PRODUCT_DESCRIPTION }),
      meta({ name: 'apple-mobile-web-app-title', content: BOOT_TITLE }),
      meta({ name: 'apple-mobile-web-app-capable', content: 'yes' }),
      { tag: 'link', attrs: { rel: 'icon', type: 'image/png', href: '/logo.png' }, injectTo: 'head' },
      { tag: 'link', attrs: { rel: 'apple-touch-icon', href: '/logo.png' }, injectTo: 'head' },
      { tag: 'style', children: placeholderStyle, injectTo: 'head' },
      {
        tag: 'script',
        children: bootScriptText({ osType: OS_TYPE_STORAGE_KEY, colorMode: COLOR_MODE_STORAGE_KEY }),
        injectTo: 'head',
      },
      {
        tag: 'div',
        attrs: { id: BOOT_PLACEHOLDER_ID },
        children: `<img src="/logo.png" alt=""><span>${PRODUCT_NAME}</span>`,
        injectTo: 'body-prepend',
      },
    ],
  }
}
