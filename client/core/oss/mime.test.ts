import { describe, expect, it } from 'vitest'
import { fileTypeIcon } from '../chat/file-type-icon'
import { typeByFileName, uploadKindOf } from './mime'

describe('typeByFileName', () => {
  it.each([
    ['photo.PNG', 'image/png', 'image'],
    ['scan.jpeg', 'image/jpeg', 'image'],
    ['/home/u/clip.MOV', 'video/quicktime', 'video'],
    ['C:\\music\\song.m4a', 'audio/x-m4a', 'audio'],
    ['archive.tar.gz', 'application/gzip', 'file'],
    ['report.docx', 'application/vnd.openxmlformats-officedocument.wordprocessingml.document', 'file'],
    ['design.psd', 'image/vnd.adobe.photoshop', 'file'],
    ['data.xyz', 'application/*', 'file'],
  ])('%s', (name, mimeType, kind) => {
    expect(typeByFileName(name)).toEqual({ mimeType, kind })
  })

  it.each(['README', '/tmp/dir.d/Makefile', '.bashrc', 'ends-with-dot.'])('%s has no kind', (name) => {
    expect(typeByFileName(name)).toBeUndefined()
  })

  it('gives the plain files the MIME types their icons are keyed by', () => {
    for (const name of ['a.txt', 'a.xls', 'a.xlsx', 'a.ppt', 'a.pptx', 'a.doc', 'a.docx', 'a.pdf', 'a.zip', 'a.exe', 'a.mp3'])
      expect(fileTypeIcon(typeByFileName(name)?.mimeType)).not.toBe('/images/icon/DEFAULT.png')
  })
})

describe('uploadKindOf', () => {
  it.each([
    ['image/webp', undefined, 'image'],
    ['video/mp4', undefined, 'video'],
    ['audio/webm', 'sound', 'sound'],
    ['audio/mpeg', undefined, 'file'],
    ['', undefined, 'file'],
  ] as const)('%s declared %s', (mimeType, declared, kind) => {
    expect(uploadKindOf(mimeType, declared)).toBe(kind)
  })
})
