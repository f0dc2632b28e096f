import type { RouteRecordRaw, RouterHistory } from 'vue-router'
import { createRouter, createWebHistory } from 'vue-router'
import LoginPage from '@/pages/login/index.vue'

export const routes: RouteRecordRaw[] = [
  // The main layout and its pages come with the signed-in client; until then everything starts at sign-in.
  { path: '/', redirect: '/login' },
  // Windows open on sign-in first, so it is not split into its own chunk.
  { path: '/login', name: 'login', component: LoginPage },
  { path: '/:pathMatch(.*)*', name: 'all', component: () => import('@/pages/not-found/index.vue') },
]

/** Route matching ignores letter case and a trailing slash (vue-router's defaults, kept on purpose). */
export function createAppRouter(history: RouterHistory = createWebHistory()) {
  return createRouter({ history, routes, sensitive: false, strict: false })
}
