import { setTimeout as sleep } from 'node:timers/promises'
import { connectPage, findPage } from './devtools.mjs'

/* global document, MutationObserver, performance, PerformanceObserver, requestAnimationFrame, window */

/**
 * Runs in the page from its creation: notes when the application root gets its first element, and
 * when a frame has shown `selector` rendered and enabled with the boot placeholder gone.
 * Evaluated again after a late attach, it keeps the first install and marks a late one.
 */
function installProbe(selector, placeholderId) {
  if (window.__benchProbe)
    return
  const now = () => performance.timeOrigin + performance.now()
  const ready = () => {
    const element = document.querySelector(selector)
    return Boolean(element && !element.disabled && element.getClientRects().length > 0 && !document.getElementById(placeholderId))
  }
  const probe = { late: ready(), longTasks: [] }
  window.__benchProbe = probe
  try {
    new PerformanceObserver(list => probe.longTasks.push(...list.getEntries())).observe({ type: 'longtask' })
  }
  catch {}
  const mount = new MutationObserver(() => {
    if (document.getElementById('app')?.firstElementChild) {
      probe.mounted = now()
      mount.disconnect()
    }
  })
  mount.observe(document, { childList: true, subtree: true })
  // Ready once a frame holding the form has been produced: the frame after the one that first had it.
  // A late probe waits for the page's first contentful paint instead (see readTimings).
  const painted = () => probe.late ? performance.getEntriesByName('first-contentful-paint').length > 0 : probe.seen
  probe.done = new Promise((resolve) => {
    const check = () => {
      if (!painted()) {
        probe.seen = ready()
        requestAnimationFrame(check)
        return
      }
      probe.ready = now()
      resolve()
    }
    requestAnimationFrame(check)
  })
}

/**
 * Runs in the page once ready: resolves once the application root has its first element and the
 * boot document's sign-in form has been taken over, or at once without an application root.
 */
function applicationMounted(bootFormId, timeoutMs) {
  const deadline = Date.now() + timeoutMs
  return new Promise((resolve) => {
    const check = () => {
      const mounted = window.__benchProbe.mounted && !document.getElementById(bootFormId)
      if (mounted || !document.getElementById('app') || Date.now() > deadline)
        resolve()
      else
        setTimeout(check, 10)
    }
    check()
  })
}

/**
 * Runs in the page once ready: its milestones as wall-clock milliseconds. When the probe came after
 * the form was ready, the form's moment is taken as the first contentful paint after the
 * document's scripts ran, which is exact for a page without scripts.
 */
function readTimings() {
  const probe = window.__benchProbe
  const at = offset => offset === undefined ? undefined : performance.timeOrigin + offset
  const navigation = performance.getEntriesByType('navigation')[0]
  const scriptsRun = at(navigation?.domContentLoadedEventStart)
  const firstContentfulPaint = at(performance.getEntriesByName('first-contentful-paint')[0]?.startTime)
  const ready = probe.late ? Math.max(scriptsRun ?? 0, firstContentfulPaint ?? 0) || probe.ready : probe.ready
  return {
    late: probe.late,
    navigationStart: performance.timeOrigin,
    documentFetched: at(navigation?.responseEnd),
    documentParsed: at(navigation?.domInteractive),
    scriptsRun,
    mounted: probe.mounted,
    firstContentfulPaint,
    ready,
    longTaskMs: probe.longTasks.filter(task => at(task.startTime) < ready).reduce((sum, task) => sum + task.duration, 0),
  }
}

export const formSelector = 'form input'
// The client's boot placeholder and sign-in form (BOOT_PLACEHOLDER_ID, BOOT_FORM_ID); absent from the bare page.
const placeholderId = 'app-boot'
const bootFormId = 'app-boot-form'

/**
 * Attaches to the first page target that `isTarget` accepts (before its document commits, when the
 * program is caught early enough), installs the probe for its next document, and answers the
 * milestones once `selector` is ready in a document whose URL `isDocument` accepts.
 */
export async function watchPage(debugPort, { isTarget, isDocument, selector, isAlive, timeoutMs = 30000 }) {
  const source = `(${installProbe})(${JSON.stringify(selector)}, ${JSON.stringify(placeholderId)})`
  const target = await findPage(debugPort, isTarget, { timeoutMs, isAlive })
  const page = await connectPage(target)
  try {
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source })
    const deadline = Date.now() + timeoutMs
    while (Date.now() < deadline && isAlive()) {
      try {
        // Until the document commits the target still shows the blank one.
        if (isDocument(await page.evaluate('location.href'))) {
          await Promise.race([
            page.evaluate(`${source}; window.__benchProbe.done`),
            sleep(deadline - Date.now()).then(() => Promise.reject(new Error('timed out'))),
          ])
          // The sign-in form may be the boot document's: its application comes after it.
          await page.evaluate(`(${applicationMounted})(${JSON.stringify(bootFormId)}, ${timeoutMs})`)
          return { page, target: target.id, timings: await page.evaluate(`(${readTimings})()`) }
        }
      }
      catch {}
      await sleep(10)
    }
  }
  catch (error) {
    page.close()
    throw error
  }
  page.close()
  throw new Error(`${selector} did not become ready`)
}
