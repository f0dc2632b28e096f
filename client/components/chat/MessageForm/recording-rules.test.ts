import { describe, expect, it } from 'vitest'
import { microphoneError, recordingFile, recordingRefusal } from './recording-rules'

describe('a finished recording', () => {
  it.each([
    [0, 100, '录音时间过短，至少需要1秒'],
    [1, 100, undefined],
    [120, 100, undefined],
    [121, 100, '录音时间过长，最多支持120秒'],
    [5, 0, '录音数据为空'],
    [5, 20 * 1024 * 1024 + 1, '文件大小超过限制，最大支持 20.00 MB'],
  ])('%ss and %i bytes: %s', (seconds, size, refusal) => {
    expect(recordingRefusal(seconds, size)).toBe(refusal)
  })

  it('is a WebM file named by its time', () => {
    const file = recordingFile([new Blob(['x'])], 1700000000000)
    expect([file.name, file.type]).toEqual(['1700000000000.webm', 'audio/webm'])
  })

  it.each([
    ['NotAllowedError', false, '请允许使用麦克风权限'],
    ['NotFoundError', false, '未找到可用的录音设备，请检查麦克风设置'],
    ['NotFoundError', true, '选定的麦克风设备不可用，请重新选择'],
    ['AbortError', false, '录音权限获取失败'],
  ])('a microphone failure %s (chosen device %s) reads %s', (name, exact, text) => {
    expect(microphoneError({ name }, exact)).toBe(text)
  })
})
