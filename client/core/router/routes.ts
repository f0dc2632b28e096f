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

// Screens still being built show this page inside their layout, so the side menu and "返回" stay.
const pendingPage = () => import('@/pages/pending/index.vue')

export const routes: RouteRecordRaw[] = [
  {
    path: '/',
    component: () => import('@/pages/index.vue'),
    meta: { layout: 'default' },
    children: [
      { path: '', name: 'index', component: () => import('@/pages/index/index.vue') },
      { path: 'api/key', name: 'index-api-key', component: pendingPage },
      { path: 'setting', name: 'index-setting', component: () => import('@/pages/setting/index.vue') },
      { path: 'setting/:type', name: 'index-setting-type', component: () => import('@/pages/setting/section.vue') },
      { path: 'ai', name: 'index-ai', component: pendingPage, meta: { pageKey: 'fullPath' } },
      { path: 'user/safe', name: 'index-user-safe', component: pendingPage },
      { path: 'user/:id', name: 'index-user-id', component: () => import('@/pages/user/index.vue') },
      { path: 'user', name: 'index-user', component: () => import('@/pages/user/index.vue') },
      { path: 'friend', name: 'index-friend', component: () => import('@/pages/friend/index.vue') },
      { path: 'Internal', name: 'index-Internal', component: pendingPage },
    ],
  },
  // Windows open on sign-in first, so it is not split into its own chunk.
  { path: '/login', name: 'login', component: LoginPage, meta: { layout: 'default', pageKey: 'path' } },
  {
    path: '/extend',
    name: 'extend',
    component: pendingPage,
    meta: { layout: 'default' },
    children: [{ path: ':type', name: 'extend-type', component: pendingPage }],
  },
  { path: '/msg', name: 'msg', component: () => import('@/pages/msg/index.vue'), meta: { layout: 'default', pageKey: 'fullPath' } },
  { path: '/oauth/callback', name: 'oauth-callback', component: pendingPage, meta: { layout: 'default' } },
  {
    path: '/desktop/setting',
    name: 'desktop-setting',
    component: () => import('@/pages/desktop/setting/index.vue'),
    meta: { layout: 'default' },
    children: [{ path: ':type', name: 'desktop-setting-type', component: () => import('@/pages/desktop/setting/section.vue') }],
  },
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
