import type { RouteRecordRaw } from 'vue-router'
import LoginPage from '@/pages/login/index.vue'

export type LayoutName = 'default' | 'blank' | 'error' | 'none'

declare module 'vue-router' {
  interface RouteMeta {
    layout?: LayoutName
    /** When a page instance is reused: "path" recreates it per path, "fullPath" per query too. */
    pageKey?: 'path' | 'fullPath'
    /** Set by the transition guard for the main layout. */
    transition?: string
  }
}

export const routes: RouteRecordRaw[] = [
  {
    path: '/',
    component: () => import('@/pages/index.vue'),
    meta: { layout: 'default' },
    children: [
      { path: '', name: 'index', component: () => import('@/pages/index/index.vue') },
    ],
  },
  // Windows open on sign-in first, so it is not split into its own chunk.
  { path: '/login', name: 'login', component: LoginPage, meta: { layout: 'default', pageKey: 'path' } },
  { path: '/:pathMatch(.*)*', name: 'all', component: () => import('@/pages/not-found/index.vue'), meta: { layout: 'none', pageKey: 'path' } },
]

/** `/login` and `/oauth/callback`, exactly or followed by "/" or "?". */
export function isSignInRoute(path: string): boolean {
  return /^\/(?:login|oauth\/callback)(?:[/?]|$)/i.test(path)
}

/** `prefix` itself or a path below it. */
export function isUnder(path: string, prefix: string): boolean {
  const lower = path.toLowerCase()
  return lower === prefix || lower.startsWith(`${prefix}/`)
}
