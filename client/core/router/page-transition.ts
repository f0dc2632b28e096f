export type PageTransition = 'page-fade-in' | 'page-slide-left' | 'page-slide-right'

/** The tabs of the main window, by position. */
export const tabRouteIndex: Readonly<Record<string, number>> = { '/': 1, '/friend': 2, '/ai': 3, '/user': 4 }

/** "/friend" and "/ai" stand for the chat tab while a conversation is open, else for the contact view. */
export function tabPath(path: string, isOpenContact: boolean): string {
  if (path === '/friend' || path === '/ai')
    return isOpenContact ? '/' : '/contact'
  return path
}

function depth(path: string): number {
  if (tabRouteIndex[path])
    return 1
  return 1 + Math.max(1, path.split('/').filter(Boolean).length)
}

/** Tabs fade into each other; deeper pages slide in from the right and shallower ones back. */
export function pageTransitionName(toPath: string, fromPath: string, isOpenContact = false): PageTransition {
  const to = tabPath(toPath, isOpenContact)
  const from = tabPath(fromPath, isOpenContact)
  if (tabRouteIndex[to] && tabRouteIndex[from])
    return 'page-fade-in'
  const toDepth = depth(to)
  const fromDepth = depth(from)
  if (toDepth === 1 && fromDepth === 1)
    return 'page-fade-in'
  return toDepth >= fromDepth ? 'page-slide-left' : 'page-slide-right'
}
