import { useMutationObserver } from '@vueuse/core'
import { readonly, ref } from 'vue'

/** Whether the document is in dark mode; the root element carries the mode as a class. */
export function useRootDark() {
  const root = document.documentElement
  const dark = ref(root.classList.contains('dark'))
  useMutationObserver(root, () => (dark.value = root.classList.contains('dark')), { attributeFilter: ['class'] })
  return readonly(dark)
}
