import { execFile } from 'node:child_process'
import process from 'node:process'
import { fileURLToPath } from 'node:url'
import { promisify } from 'node:util'

const script = fileURLToPath(new URL('../../../scripts/prerender-sign-in.mjs', import.meta.url))

/**
 * The sign-in page's pre-rendered variants by template id. Rendered in a process of its own: the
 * renderer needs a document-like global scope, which must not leak into the bundler's.
 */
export async function prerenderSignIn(): Promise<Record<string, string>> {
  const { stdout } = await promisify(execFile)(process.execPath, [script], { maxBuffer: 16 * 1024 * 1024 })
  return JSON.parse(stdout) as Record<string, string>
}
