import path from 'node:path'
import { fileURLToPath } from 'node:url'

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
export const buildDir = path.resolve(repoRoot, process.env.LUMIVALE_BUILD_DIR ?? 'build')
export const hostBinary = path.join(buildDir, 'src/lumivale')
export const serverBinary = path.join(buildDir, 'server/lumivale-server')
// A separate build (vite build --outDir) lets several working copies of the client be tested side by side.
export const clientDist = path.resolve(repoRoot, process.env.LUMIVALE_CLIENT_DIST ?? 'client/dist')
