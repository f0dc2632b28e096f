import fs from 'node:fs/promises'

// Linux reports CPU times in clock ticks of 1/100 s on every architecture it runs this on.
const msPerTick = 10

async function readStat(pid) {
  const text = await fs.readFile(`/proc/${pid}/stat`, 'utf8')
  // The command name may hold spaces and parentheses: fields start after the last ")".
  const fields = text.slice(text.lastIndexOf(')') + 2).split(' ')
  return { pid, ppid: Number(fields[1]), pgrp: Number(fields[2]), cpuMs: (Number(fields[11]) + Number(fields[12])) * msPerTick }
}

async function processTable() {
  const entries = (await fs.readdir('/proc')).filter(name => /^\d+$/.test(name))
  const stats = await Promise.all(entries.map(name => readStat(Number(name)).catch(() => undefined)))
  return stats.filter(Boolean)
}

/** The process, its descendants and the members of its process group (the web engine's helpers). */
async function processTree(rootPid) {
  const table = await processTable()
  const members = new Map(table.filter(entry => entry.pid === rootPid).map(entry => [entry.pid, entry]))
  for (let grown = true; grown;) {
    grown = false
    for (const entry of table) {
      if (!members.has(entry.pid) && (members.has(entry.ppid) || entry.pgrp === rootPid)) {
        members.set(entry.pid, entry)
        grown = true
      }
    }
  }
  return [...members.values()]
}

async function pssKiB(pid) {
  try {
    const rollup = await fs.readFile(`/proc/${pid}/smaps_rollup`, 'utf8')
    return Number(/^Pss:\s+(\d+) kB/m.exec(rollup)?.[1] ?? 0)
  }
  catch {
    return 0
  }
}

/**
 * The process and all its helpers: their count, summed proportional set size in MiB, and the CPU
 * time they have used, which a busy machine stretches far less than the wall-clock time.
 */
export async function measureTree(rootPid) {
  const members = await processTree(rootPid)
  const sizes = await Promise.all(members.map(entry => pssKiB(entry.pid)))
  return {
    processes: members.length,
    pssMiB: sizes.reduce((sum, kib) => sum + kib, 0) / 1024,
    cpuMs: members.reduce((sum, entry) => sum + entry.cpuMs, 0),
  }
}

/** CPU time, in ms, the process and all its helpers have used so far. */
export async function treeCpuMs(rootPid) {
  return (await processTree(rootPid)).reduce((sum, entry) => sum + entry.cpuMs, 0)
}
