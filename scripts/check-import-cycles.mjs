#!/usr/bin/env node
// Fails when the client's modules import each other in a cycle. Only imports that exist at run time
// count: `import type` is erased, and `import()` loads lazily, after both modules have finished.
import { existsSync, readdirSync, readFileSync, statSync } from 'node:fs'
import path from 'node:path'
import process from 'node:process'

const root = path.resolve(process.argv[2] ?? 'client')
const aliasRoot = path.resolve(process.argv[3] ?? root)
const extensions = ['.ts', '.vue', '.js', '.mjs']

function sourceFiles(dir) {
  return readdirSync(dir).flatMap((name) => {
    const full = path.join(dir, name)
    if (name === 'node_modules' || name === 'dist')
      return []
    if (statSync(full).isDirectory())
      return sourceFiles(full)
    return extensions.includes(path.extname(name)) && !/\.test\.[tj]s$/.test(name) ? [full] : []
  })
}

// Static imports and re-exports, skipping type-only ones.
const importPattern = /^[ \t]*(?:import|export)\s(?!\s*type\s)(?:[^'"]*from\s*)?['"]([^'"]+)['"]/gm

function resolveImport(from, specifier) {
  let base
  if (specifier.startsWith('@/'))
    base = path.join(aliasRoot, specifier.slice(2))
  else if (specifier.startsWith('.'))
    base = path.resolve(path.dirname(from), specifier)
  else
    return undefined
  const candidates = [base, ...extensions.map(ext => base + ext), ...extensions.map(ext => path.join(base, `index${ext}`))]
  return candidates.find(candidate => existsSync(candidate) && statSync(candidate).isFile())
}

function importsOf(file) {
  let text = readFileSync(file, 'utf8')
  if (file.endsWith('.vue'))
    text = [...text.matchAll(/<script\b[^>]*>([\s\S]*?)<\/script>/g)].map(match => match[1]).join('\n')
  return [...text.matchAll(importPattern)]
    .map(match => resolveImport(file, match[1]))
    .filter(Boolean)
}

/** Strongly connected components of more than one module (or a module importing itself). */
export function findCycles(graph) {
  let counter = 0
  const index = new Map()
  const low = new Map()
  const stack = []
  const onStack = new Set()
  const cycles = []
  function visit(node) {
    index.set(node, counter)
    low.set(node, counter)
    counter++
    stack.push(node)
    onStack.add(node)
    for (const next of graph.get(node) ?? []) {
      if (!index.has(next)) {
        visit(next)
        low.set(node, Math.min(low.get(node), low.get(next)))
      }
      else if (onStack.has(next)) {
        low.set(node, Math.min(low.get(node), index.get(next)))
      }
    }
    if (low.get(node) === index.get(node)) {
      const component = []
      let member
      do {
        member = stack.pop()
        onStack.delete(member)
        component.push(member)
      } while (member !== node)
      if (component.length > 1 || graph.get(node)?.includes(node))
        cycles.push(component.reverse())
    }
  }
  for (const node of graph.keys()) {
    if (!index.has(node))
      visit(node)
  }
  return cycles
}

const graph = new Map(sourceFiles(root).map(file => [file, importsOf(file)]))
const cycles = findCycles(graph)
for (const cycle of cycles)
  console.error(`import cycle: ${cycle.map(file => path.relative(process.cwd(), file)).join(' ⇄ ')}`)
if (cycles.length) {
  console.error(`${cycles.length} import cycle(s) in ${path.relative(process.cwd(), root) || '.'}`)
  process.exit(1)
}
console.log(`no import cycles among ${graph.size} modules`)
