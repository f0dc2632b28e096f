import type { HostBridge } from '@/desktop/bridge'

/** Element id of the sign-in form the boot document draws until the application takes it over. */
export const BOOT_FORM_ID = 'app-boot-form'

/** One first render of the sign-in page: inside the desktop host or not, on its e-mail or password tab. */
export interface BootFormVariant {
  desktop: boolean
  form: 'email' | 'pwd'
  templateId: string
}

export const BOOT_FORM_VARIANTS: BootFormVariant[] = [false, true].flatMap(desktop =>
  (['email', 'pwd'] as const).map(form => ({ desktop, form, templateId: `boot-form-${desktop ? 'desktop' : 'web'}-${form}` })))

/** What the user did to the boot form before the application took it over. */
export type BootIntent
  = | { kind: 'click', tag: string, label: string }
    | { kind: 'enter', field: string }

/** The boot form's element, carrying what the user did to it. */
export interface BootFormElement extends HTMLElement {
  bootIntents: BootIntent[]
}

export interface BootFormKeys {
  formId: string
  placeholderId: string
  /** Elements whose clicks are kept for the application to replay. */
  actionable: string
  /** Local-storage entries that decide the first render. */
  loginType: string
  signedIn: string
}

type BootFormWindow = Pick<Window, 'document' | 'localStorage' | 'location'> & { __LUMIVALE_HOST__?: HostBridge }

/** Elements whose clicks are replayed on the application's form. */
export const BOOT_ACTIONABLE = 'button, a, label, [role="tab"]'

/**
 * Puts the sign-in form pre-rendered into the boot document in place of the start-up placeholder,
 * when the application's first render would be that same form: the sign-in address, signed out,
 * on a tab the form has, not the mobile layout. The form takes typing at once; clicks and Enter are
 * kept for the application to replay, and the tabs switch between the pre-rendered forms.
 * Inlined into the boot document as its own text, so it must not refer to anything outside itself.
 */
export function showBootForm(win: BootFormWindow, keys: BootFormKeys): void {
  const doc = win.document
  const read = (key: string): string | null => {
    try {
      return win.localStorage.getItem(key)
    }
    catch {
      return null
    }
  }
  const path = win.location.pathname.toLowerCase().replace(/\/+$/, '')
  const type = read(keys.loginType)
  const form = type === null || type === '2' ? 'email' : type === '0' ? 'pwd' : undefined
  const placeholder = doc.getElementById(keys.placeholderId)
  if (path !== '/login' || read(keys.signedIn) === 'true' || !form || !placeholder || doc.documentElement.classList.contains('mobile'))
    return
  const variant = win.__LUMIVALE_HOST__ ? 'desktop' : 'web'
  const container = doc.createElement('div') as unknown as BootFormElement
  const draw = (name: string): boolean => {
    const template = doc.getElementById(`boot-form-${variant}-${name}`) as HTMLTemplateElement | null
    if (!template)
      return false
    container.replaceChildren(template.content.cloneNode(true))
    container.dataset.form = name
    return true
  }
  if (!draw(form))
    return
  container.id = keys.formId
  container.bootIntents = []
  container.addEventListener('click', (event) => {
    const target = (event.target as Element).closest(keys.actionable)
    if (!target)
      return
    const label = target.getAttribute('title') || (target.textContent || '').trim()
    container.bootIntents.push({ kind: 'click', tag: target.tagName, label })
    if (target.getAttribute('role') === 'tab' && target.getAttribute('aria-selected') !== 'true')
      draw(container.dataset.form === 'email' ? 'pwd' : 'email')
  }, true)
  container.addEventListener('keyup', (event) => {
    const target = event.target as HTMLInputElement
    if (event.key === 'Enter' && target.tagName === 'INPUT' && target.autocomplete)
      container.bootIntents.push({ kind: 'enter', field: target.autocomplete })
  })
  container.addEventListener('submit', event => event.preventDefault())
  placeholder.replaceWith(container)
}

/** The classic script text that runs `showBootForm` in the boot document. */
export function bootFormScriptText(keys: BootFormKeys): string {
  return `(${showBootForm.toString()})(window, ${JSON.stringify(keys)})`
}
