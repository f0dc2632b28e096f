import path from 'node:path'
import { fileURLToPath } from 'node:url'

export const repoRoot = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..')
export const buildDir = path.resolve(repoRoot, process.env.LUMIVALE_BUILD_DIR ?? 'build')
export const hostBinary = path.join(buildDir, 'src/lumivale')
export const serverBinary = path.join(buildDir, 'server/lumivale-server')
export const clientDist = path.join(repoRoot, 'client/dist')
