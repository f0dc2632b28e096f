import type { IntakeContext, IntakeFile } from './intake'
import { describe, expect, it } from 'vitest'
import { judgeIntake } from './intake'

const MiB = 1024 * 1024
const file = (name: string, type: string, size = 10): IntakeFile => ({ name, type, size })
const png = file('a.png', 'image/png')

function context(changes: Partial<IntakeContext> = {}): IntakeContext {
  return {
    isAiRoom: false,
    robotsAsked: false,
    counts: { image: 0, video: 0, file: 0 },
    maxSize: { image: 3 * MiB, video: 20 * MiB, file: 50 * MiB },
    ...changes,
  }
}

function outcome(verdicts: ReturnType<typeof judgeIntake>) {
  return 'stop' in verdicts ? verdicts.stop : verdicts.map(verdict => ('kind' in verdict ? verdict.kind : verdict.warning))
}

describe('attachment intake', () => {
  it.each([
    ['kinds by media type', [png, file('v.mp4', 'video/mp4'), file('a.zip', 'application/zip'), file('n', '')], context(), ['image', 'video', 'file', 'file']],
    ['an empty file', [file('empty.txt', 'text/plain', 0)], context(), ['不支持的文件类型: empty.txt']],
    ['an AI room takes nothing', [png], context({ isAiRoom: true }), 'AI对话暂不支持附件输入！'],
    ['asked robots refuse each kind', [png, file('a.txt', 'text/plain'), file('v.mp4', 'video/mp4')], context({ robotsAsked: true }), ['AI对话暂不支持图片输入！', 'AI对话不支持文件', 'AI对话不支持视频']],
    ['a picture over the image limit', [file('big.png', 'image/png', 3 * MiB + 1)], context(), ['文件大小超过限制，最大支持3.00 MB']],
    ['a file at its limit', [file('ok.zip', 'application/zip', 50 * MiB)], context(), ['file']],
    ['the ninth picture fits, the tenth does not', [png, png], context({ counts: { image: 8, video: 0, file: 0 } }), ['image', '最多只能添加 9 张图片！']],
    ['the tenth video', [file('v.mp4', 'video/mp4')], context({ counts: { image: 0, video: 9, file: 0 } }), ['最多只能添加 9 个！']],
  ])('%s', (_case, files, ctx, expected) => {
    expect(outcome(judgeIntake(files, ctx))).toEqual(expected)
  })
})
