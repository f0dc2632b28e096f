import { describe, expect, it } from 'vitest'
import { BaseUrlImg } from '@/core/constants/endpoints'
import { fileTypeIcon } from './file-type-icon'
import { fileDisplayName, storedObjectUrl } from './stored-object'

describe('stored objects', () => {
  it.each([
    ['image/a.png', `${BaseUrlImg}image/a.png`],
    ['blob:http://localhost/1234', 'blob:http://localhost/1234'],
    [undefined, ''],
  ])('key %s is shown from %s', (key, url) => {
    expect(storedObjectUrl(key)).toBe(url)
  })

  it.each([
    ['notes.txt', 'file/x/other.txt', 'notes.txt'],
    [undefined, 'file/demo/plan.pdf', 'plan.pdf'],
    ['', '', '未知文件'],
    [undefined, undefined, '未知文件'],
  ])('a file named %s at %s is called %s', (fileName, url, name) => {
    expect(fileDisplayName(fileName, url)).toBe(name)
  })

  it.each([
    ['text/plain', '/images/icon/TXT.png'],
    ['application/x-7z-compressed', '/images/icon/ARCH.png'],
    ['audio/x-m4a', '/images/icon/MP3.png'],
    ['application/octet-stream', '/images/icon/DEFAULT.png'],
    [undefined, '/images/icon/DEFAULT.png'],
  ])('a file of type %s shows %s', (mimeType, icon) => {
    expect(fileTypeIcon(mimeType)).toBe(icon)
  })
})
