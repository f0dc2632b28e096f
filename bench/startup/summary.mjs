import process from 'node:process'
import { medianOf, milestoneRow, ratio, table } from './report.mjs'

// The sign-in form is to be interactive within this factor of the bare window's time.
const loginTarget = 1.15

export const print = text => process.stdout.write(`${text}\n`)

const late = runs => `${runs.filter(run => run.late).length}/${runs.length}`

export function printSignInWindow({ bare, host }) {
  const programs = [bare, host]
  print(`\nSign-in window: medians in ms from process start (runs: bare ${bare.length}, host ${host.length})\n`)
  print(table(['', 'bare', 'host', 'host/bare'], [
    milestoneRow('navigation start', 'navigationStart', programs),
    milestoneRow('document fetched', 'documentFetched', programs),
    milestoneRow('document parsed', 'documentParsed', programs),
    milestoneRow('scripts run (DOMContentLoaded)', 'scriptsRun', programs),
    milestoneRow('application mounted', 'mounted', programs),
    milestoneRow('first contentful paint', 'firstContentfulPaint', programs),
    milestoneRow('form interactive', 'ready', programs, { withRatio: true }),
    milestoneRow('long tasks before it (ms)', 'longTaskMs', programs),
    milestoneRow('CPU time of all processes (ms)', 'cpuMs', programs, { withRatio: true }),
    milestoneRow('PSS of all processes (MiB)', 'pssMiB', programs, { withRatio: true }),
    milestoneRow('processes', 'processes', programs),
    ['probe attached after the form was ready', late(bare), late(host), ''],
  ]))
  const loginRatio = ratio(medianOf(host, 'ready'), medianOf(bare, 'ready'))
  if (loginRatio !== undefined)
    print(`\nform interactive: host/bare ${loginRatio.toFixed(2)}× (target ≤ ${loginTarget}×)`)
}

export function printSignedIn({ bare, signedIn }) {
  const programs = [signedIn]
  print(`\nSigned-in main window: medians in ms from the "登录" click (runs: ${signedIn.length})\n`)
  print(table(['', 'main'], [
    milestoneRow('navigation start', 'navigationStart', programs),
    milestoneRow('document parsed', 'documentParsed', programs),
    milestoneRow('scripts run (DOMContentLoaded)', 'scriptsRun', programs),
    milestoneRow('application mounted', 'mounted', programs),
    milestoneRow('conversation area shown', 'ready', programs),
    milestoneRow('long tasks before it (ms)', 'longTaskMs', programs),
    milestoneRow('CPU time since the click (ms)', 'cpuMs', programs),
    milestoneRow('PSS of all processes (MiB)', 'pssMiB', programs),
    milestoneRow('processes', 'processes', programs),
  ].map(row => row.slice(0, 2))))
  const toMain = ratio(medianOf(signedIn, 'ready'), medianOf(bare, 'ready'))
  const memory = ratio(medianOf(signedIn, 'pssMiB'), medianOf(bare, 'pssMiB'))
  if (toMain !== undefined && memory !== undefined)
    print(`\nclick to conversation area: ${toMain.toFixed(2)}× the bare window's start; signed-in PSS ${memory.toFixed(2)}× the bare window's`)
}
