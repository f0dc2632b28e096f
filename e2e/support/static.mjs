import fs from 'node:fs/promises'
import http from 'node:http'
import path from 'node:path'
import { clientDist } from './paths.mjs'

const types = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.woff2': 'font/woff2',
  '.mp3': 'audio/mpeg',
  '.txt': 'text/plain; charset=utf-8',
}

// The built client served as a plain web site: paths without a file get the single page.
// `delays` holds answers back, by path, in milliseconds; `hold(path)` may return a promise to wait for.
export async function startStaticSite(root = clientDist, { delays = {}, hold } = {}) {
  const server = http.createServer(async (request, response) => {
    const urlPath = decodeURIComponent(new URL(request.url, 'http://x').pathname)
    if (delays[urlPath])
      await new Promise(resolve => setTimeout(resolve, delays[urlPath]))
    await hold?.(urlPath)
    const file = path.join(root, path.normalize(urlPath))
    const candidates = file.startsWith(root) ? [file] : []
    if (!path.extname(urlPath))
      candidates.push(path.join(root, 'index.html'))
    for (const candidate of candidates) {
      try {
        const body = await fs.readFile(candidate)
        response.writeHead(200, { 'content-type': types[path.extname(candidate)] ?? 'application/octet-stream' })
        response.end(body)
        return
      }
      catch {}
    }
    response.writeHead(404).end()
  })
  await new Promise(resolve => server.listen(0, '127.0.0.1', resolve))
  const origin = `http://127.0.0.1:${server.address().port}`
  return { origin, stop: () => new Promise(resolve => server.close(resolve)) }
}
