import type { HtmlTagDescriptor, Plugin } from 'vite'
import type { DefaultLook } from './root-class.ts'
import {
  BOOT_TITLE,
  BRAND_COLOR,
  PRODUCT_DESCRIPTION,
  PRODUCT_KEYWORDS,
  PRODUCT_NAME,
} from '../constants/product.ts'
import {
  COLOR_MODE_STORAGE_KEY,
  LOGIN_TYPE_STORAGE_KEY,
  OS_TYPE_STORAGE_KEY,
  ROOT_VARIABLES_STORAGE_KEY,
  SIGNED_IN_STORAGE_KEY,
  THEME_PALETTES_STORAGE_KEY,
} from '../constants/storage-keys.ts'
import { defaultSettingPage } from '../setting/setting-page.ts'
import { cssFontFamily } from '../theme/font-family.ts'
import { modePalettes } from '../theme/palette.ts'
import { defaultTheme } from '../theme/themes.ts'
import { BOOT_ACTIONABLE, BOOT_FORM_ID, bootFormScriptText } from './boot-form.ts'
import { BOOT_PLACEHOLDER_ID } from './placeholder.ts'
import { prerenderSignIn } from './prerender-runner.ts'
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
#${BOOT_FORM_ID} { position: fixed; inset: 0; z-index: 9999; }
/* The kit sizes the tab bar once mounted; the pre-rendered one has two equal tabs. */
#${BOOT_FORM_ID} .el-tabs__active-bar { width: calc(50% - 20px); }
#${BOOT_FORM_ID}[data-form='pwd'] .el-tabs__active-bar { transform: translateX(calc(100% + 40px)); }
`

/** The theme and fonts of a first start, as the theme engine and the font settings set them. */
function defaultLook(): DefaultLook {
  const { fontFamily, fontSize } = defaultSettingPage()
  return {
    palettes: modePalettes(defaultTheme()),
    variables: { '--font-family': cssFontFamily(fontFamily.value), '--font-size': `${fontSize.value}px` },
  }
}

/** The pre-rendered sign-in forms and the script that shows the one the application would draw first. */
async function bootFormTags(): Promise<HtmlTagDescriptor[]> {
  const forms = await prerenderSignIn()
  const keys = {
    formId: BOOT_FORM_ID,
    placeholderId: BOOT_PLACEHOLDER_ID,
    actionable: BOOT_ACTIONABLE,
    loginType: LOGIN_TYPE_STORAGE_KEY,
    signedIn: SIGNED_IN_STORAGE_KEY,
  }
  return [
    ...Object.entries(forms).map(([id, markup]): HtmlTagDescriptor =>
      ({ tag: 'template', attrs: { id }, children: markup, injectTo: 'body-prepend' })),
    { tag: 'script', children: bootFormScriptText(keys), injectTo: 'body-prepend' },
  ]
}

/**
 * Head texts, the root-class script and the start-up placeholder of the boot document; a built one
 * also carries the pre-rendered sign-in form.
 */
export function bootDocument(): Plugin {
  // Started with the build, so that it renders while the bundle is made.
  let bootForms: Promise<HtmlTagDescriptor[]> | undefined
  return {
    name: 'lumivale-boot-document',
    buildStart() {
      if (this.environment.config.command !== 'build')
        return
      bootForms = bootFormTags()
      // A failure fails the build where the page is written, not as an unhandled rejection before.
      bootForms.catch(() => {})
    },
    transformIndexHtml: async () => [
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
        children: bootScriptText(
          {
            osType: OS_TYPE_STORAGE_KEY,
            colorMode: COLOR_MODE_STORAGE_KEY,
            palettes: THEME_PALETTES_STORAGE_KEY,
            variables: ROOT_VARIABLES_STORAGE_KEY,
          },
          defaultLook(),
        ),
        injectTo: 'head',
      },
      {
        tag: 'div',
        attrs: { id: BOOT_PLACEHOLDER_ID },
        children: `<img src="/logo.png" alt=""><span>${PRODUCT_NAME}</span>`,
        injectTo: 'body-prepend',
      },
      ...(bootForms ? await bootForms : []),
    ],
  }
}
