import type { DroppedPathHost } from './dropped-paths'
import { describe, expect, it } from 'vitest'
import { judgeDroppedPath, readDroppedFile } from './dropped-paths'

const MiB = 1024 * 1024
const limits = { image: 3 * MiB, video: 20 * MiB, file: 50 * MiB }

// A small file system: path to directory flag and size.
const entries: Record<string, { isDirectory: boolean, size: number, bytes?: number[] }> = {
  '/home/u/photo.PNG': { isDirectory: false, size: 2 * MiB },
  '/home/u/huge.jpg': { isDirectory: false, size: 3 * MiB + 1 },
  '/home/u/clip.mp4': { isDirectory: false, size: 20 * MiB },
  '/home/u/report.pdf': { isDirectory: false, size: 10 },
  '/home/u/data.xyz': { isDirectory: false, size: 10 },
  '/home/u/song.mp3': { isDirectory: false, size: 10 },
  '/home/u/Makefile': { isDirectory: false, size: 10 },
  '/home/u/album.2024': { isDirectory: true, size: 4096 },
  '/home/u/big.zip': { isDirectory: false, size: 50 * MiB + 1 },
  'C:\\Users\\u\\笔记.txt': { isDirectory: false, size: 3, bytes: [104, 105, 10] },
}

const host: DroppedPathHost = {
  exists: async path => path in entries,
  stat: async (path) => {
    const entry = entries[path]
    if (!entry)
      throw new Error(`failed to get metadata of ${path}`)
    return entry
  },
  read: async path => entries[path]?.bytes ?? [],
}

describe('judgeDroppedPath', () => {
  it.each([
    ['/home/u/photo.PNG', { path: '/home/u/photo.PNG', name: 'photo.PNG', mimeType: 'image/png' }],
    ['/home/u/clip.mp4', { path: '/home/u/clip.mp4', name: 'clip.mp4', mimeType: 'video/mp4' }],
    ['/home/u/report.pdf', { path: '/home/u/report.pdf', name: 'report.pdf', mimeType: 'application/pdf' }],
    ['/home/u/data.xyz', { path: '/home/u/data.xyz', name: 'data.xyz', mimeType: 'application/*' }],
    ['/home/u/Makefile', { warning: '无法判断该文件类型！' }],
    ['/home/u/album.2024', { warning: '暂不支持文件夹上传！' }],
    ['/home/u/song.mp3', { warning: '暂不支持该文件类型上传！' }],
    ['/home/u/huge.jpg', { warning: '文件大小超过限制，最大支持3.00 MB' }],
    ['/home/u/big.zip', { warning: '文件大小超过限制，最大支持50.00 MB' }],
    ['/home/u/gone.png', undefined],
  ])('%s', async (path, verdict) => {
    expect(await judgeDroppedPath(path, host, limits)).toEqual(verdict)
  })
})

describe('readDroppedFile', () => {
  it('hands the intake the bytes under the file name and the type of its extension', async () => {
    const verdict = await judgeDroppedPath('C:\\Users\\u\\笔记.txt', host, limits)
    const file = await readDroppedFile(verdict as { path: string, name: string, mimeType: string }, host)
    expect([file.name, file.type, file.size]).toEqual(['笔记.txt', 'text/plain', 3])
    expect(await file.text()).toBe('hi\n')
  })
})
