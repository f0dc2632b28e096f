import { describe, expect, it } from 'vitest'
import { MessageType } from '@/core/constants/message'
import { formatDurationLabel, resolveMsgReplyText } from './preview'

describe('duration label', () => {
  it.each([
    [undefined, ''],
    [0, ''],
    [59, '59"'],
    [60, '1\'0"'],
    [75, '1\'15"'],
    [3599, '59\'59"'],
  ])('%s s reads %s', (seconds, label) => {
    expect(formatDurationLabel(seconds)).toBe(label)
  })
})

describe('preview text', () => {
  it.each([
    ['voice', { type: MessageType.SOUND, body: { url: 'k', second: 75 } }, '[语音] 1\'15"'],
    ['voice without length', { type: MessageType.SOUND, body: { url: 'k' } }, '[语音] '],
    ['image without caption', { type: MessageType.IMG, body: { url: 'k' } }, '[图片] '],
    ['image with caption', { type: MessageType.IMG, content: 'sea' }, '[图片] sea'],
    ['file', { type: MessageType.FILE, content: 'see', body: { url: 'k', fileName: 'a.pdf' } }, '[文件] a.pdf see'],
    ['video', { type: MessageType.VIDEO, content: 'v' }, '[视频] v'],
    ['call with label', { type: MessageType.RTC, content: '3分钟', body: { typeText: '视频通话' } }, '[视频通话] 3分钟'],
    ['call without label', { type: MessageType.RTC, content: '', body: { typeText: '' } }, '[通讯聊天] '],
    ['text', { type: MessageType.TEXT, content: 'hello' }, 'hello'],
    ['text without content', { type: MessageType.TEXT }, ''],
    ['emoji', { type: MessageType.EMOJI, content: '🙂' }, '🙂'],
  ])('%s', (_, message, text) => {
    expect(resolveMsgReplyText(message)).toBe(text)
  })
})
