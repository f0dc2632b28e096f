// Prints, as JSON by template id, the sign-in page's first render in each of its boot variants.
// The real components run on Vue's server renderer in a document-like global scope (the stores
// read local storage and the window); the build inlines the result into the boot document.
import process from 'node:process'
import { fileURLToPath } from 'node:url'
import { Window } from 'happy-dom'
import { createServer } from 'vite'

const root = fileURLToPath(new URL('..', import.meta.url))
// Scoped-style ids and the kit's builds are those of the production bundle the markup joins.
process.env.NODE_ENV = 'production'
const page = new Window({ url: 'app://localhost/login', width: 340, height: 472 })

// The window's own names, where Node has none of its own (Node keeps its timers and its fetch).
const names = new Set()
for (let object = page; object && object !== Object.prototype; object = Object.getPrototypeOf(object))
  Object.getOwnPropertyNames(object).forEach(name => names.add(name))
for (const name of names) {
  if (name in globalThis && name !== 'navigator')
    continue
  let value
  try {
    value = page[name]
  }
  catch {
    continue
  }
  const bound = typeof value === 'function' && !/^[A-Z]/.test(name) ? value.bind(page) : value
  Object.defineProperty(globalThis, name, { value: bound, configurable: true, writable: true })
}
globalThis.window = page

// Node loads the kit's own modules; the style modules the components resolver adds beside them
// import CSS, which it cannot load and markup does not need. An alias is never externalised.
const kitStyle = 'virtual:kit-style'
const noKitStyles = {
  name: 'lumivale-no-kit-styles',
  resolveId: id => id === kitStyle ? `\0${kitStyle}` : undefined,
  load: id => id === `\0${kitStyle}` ? '' : undefined,
}

// The configuration's paths are relative to the repository root.
process.chdir(root)
const server = await createServer({
  configFile: 'vite.config.ts',
  logLevel: 'error',
  appType: 'custom',
  server: { middlewareMode: true, hmr: false, ws: false },
  // Nothing is served to a browser: no dependency pre-bundling.
  optimizeDeps: { noDiscovery: true, include: [] },
  resolve: { alias: [{ find: /^element-plus\/es\/components\/[^/]+\/style\/css$/, replacement: kitStyle }] },
  plugins: [noKitStyles],
})
try {
  const { renderBootForms } = await server.ssrLoadModule('/pages/login/prerender.ts')
  process.stdout.write(JSON.stringify(await renderBootForms()))
}
finally {
  await server.close()
  await page.happyDOM.close()
}
process.exit(0)
