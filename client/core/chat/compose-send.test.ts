import type { Attachment, ComposedMessage, ComposeSendDeps } from './compose-send'
import type { SendForm } from './send-form'
import type { SendMsg } from './send-queue'
import type { OssFile } from '@/core/oss/types'
import { describe, expect, it, vi } from 'vitest'
import { MessageType } from '@/core/constants/message'
import { nextClientId } from './client-id'
import { attachmentFields, queueComposedMessage } from './compose-send'

function picture(name: string): Attachment {
  const handle: OssFile = { id: `blob:${name}`, key: '', status: '', percent: 0, file: new File(['xyz'], name, { type: 'image/png' }), width: 4, height: 3 }
  return { kind: 'image', handle }
}

function compose(content: string, attachments: Attachment[] = []): ComposedMessage {
  return {
    msgForm: { roomId: 7, msgType: MessageType.TEXT, content: '', body: { mentionList: [], replyMsgId: 11 } },
    textPart: { content, msgType: MessageType.TEXT, body: { mentionList: [{ uid: '2', displayName: '@Bob' }] } },
    attachments,
    maxLength: type => (type === MessageType.TEXT ? 2048 : undefined),
  }
}

function harness(token = 'alice-token') {
  const queued: Array<{ form: SendForm, sendMsg: SendMsg }> = []
  const live = new Set<string>()
  const posted: Array<{ form: SendForm, token: string }> = []
  const deps: ComposeSendDeps = {
    token: () => token,
    now: () => 1000,
    nextId: nextClientId,
    upload: vi.fn(async (handle: OssFile) => {
      handle.key = `image/${handle.file!.name}`
      return { success: true, file: handle }
    }),
    post: vi.fn(async (form: SendForm, used: string) => {
      posted.push({ form, token: used })
      return { code: 20000, message: '', data: null }
    }),
    enqueue: (_time, form, sendMsg) => {
      queued.push({ form, sendMsg })
      live.add(form.clientId!)
    },
    isQueued: id => live.has(id),
    warn: vi.fn(),
  }
  return { deps, queued, live, posted }
}

describe('queueing what the composer holds', () => {
  it.each([
    ['2048 characters', 'a'.repeat(2048), 'queued', 1],
    ['2049 characters', 'a'.repeat(2049), 'refused', 0],
    ['2048 characters outside the basic plane', '😀'.repeat(2048), 'queued', 1],
    ['only white space and breaks', ' \n ', 'empty', 0],
  ])('%s: %s', (_case, content, status, count) => {
    const { deps, queued } = harness()
    const outcome = queueComposedMessage(compose(content), deps)
    expect(outcome.status).toBe(status)
    expect(queued).toHaveLength(count)
    if (status === 'refused')
      expect(outcome).toEqual({ status, reason: '消息长度不能超过2048字！' })
  })

  it('three pictures and a caption: three messages, the caption and mentions on the last only', async () => {
    const { deps, queued, posted } = harness()
    queueComposedMessage(compose('look', [picture('a.png'), picture('b.png'), picture('c.png')]), deps)
    expect(queued.map(entry => [entry.form.msgType, entry.form.content])).toEqual([[MessageType.IMG, ''], [MessageType.IMG, ''], [MessageType.IMG, 'look']])
    expect(new Set(queued.map(entry => entry.form.clientId)).size).toBe(3)
    // The preview shows the local copy; what is posted names the stored object.
    expect(queued[0]!.form.body.url).toBe('blob:a.png')
    for (const entry of queued)
      await entry.sendMsg()
    expect(posted.map(entry => entry.form.body.url)).toEqual(['image/a.png', 'image/b.png', 'image/c.png'])
    expect(posted.map(entry => entry.form.body.mentionList)).toEqual([[], [], [{ uid: '2', displayName: '@Bob' }]])
    expect(posted.every(entry => entry.form.body.replyMsgId === 11 && entry.form.body.size === 3 && entry.form.body.width === 4)).toBe(true)
  })

  // The input leaves a space after each chip, so what follows chips starts with blanks.
  it.each([
    ['typed after three chips', '   look', 'look'],
    ['nothing typed after one chip', ' ', ''],
    ['lines kept inside', '  a\nb ', 'a\nb'],
  ])('a caption %s is sent as written', (_case, content, caption) => {
    const { deps, queued } = harness()
    queueComposedMessage(compose(content, [picture('a.png')]), deps)
    expect(queued[0]!.form.content).toBe(caption)
  })

  it.each([[2.04, 2], [0.6, 1], [59.5, 60]])('a video of %f s is posted as %i whole seconds', (duration, seconds) => {
    const handle: OssFile = { id: 'blob:v', key: 'video/v', status: 'success', percent: 100, file: new File(['v'], 'v.webm', { type: 'video/webm' }), duration }
    expect(attachmentFields({ kind: 'video', handle }, true).duration).toBe(seconds)
  })

  it('posts with the token of the session that queued, and not at all once cleared', async () => {
    const { deps, queued, live, posted } = harness('alice-token')
    queueComposedMessage(compose('', [picture('a.png'), picture('b.png')]), deps)
    live.delete(queued[1]!.form.clientId!)
    await queued[0]!.sendMsg()
    expect(await queued[1]!.sendMsg()).toBeUndefined()
    expect(posted.map(entry => entry.token)).toEqual(['alice-token'])
  })

  it('a failed upload warns with its text and posts nothing', async () => {
    const { deps, queued, posted } = harness()
    deps.upload = vi.fn(async (handle: OssFile) => ({ success: false, file: handle, error: '文件过大' }))
    queueComposedMessage(compose('', [picture('a.png')]), deps)
    expect(await queued[0]!.sendMsg()).toBeUndefined()
    expect(deps.warn).toHaveBeenCalledWith('文件过大')
    expect(posted).toEqual([])
  })
})
