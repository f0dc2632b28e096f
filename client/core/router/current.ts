import type { Router } from 'vue-router'

let current: Router | undefined

/** The document's router, known to code that runs outside components (HTTP client, stores). */
export function setAppRouter(router: Router): void {
  current = router
}

export function appRouter(): Router | undefined {
  return current
}
