import { describe, expect, it } from 'vitest'
import { storageErrorText } from './storage-errors'

describe('storageErrorText', () => {
  it.each([
    [413, '请求资源大小大于指定的最大值！'],
    [401, '认证授权失败！'],
    [614, '目标资源已存在！'],
    [701, '在断点续上传过程中，后续上传接收地址不正确或ctx信息已过期！'],
    // A network failure reports code 0; codes the table lacks get the general text.
    [0, '上传失败，请稍后再试！'],
    [500, '上传失败，请稍后再试！'],
  ])('code %i', (code, text) => {
    expect(storageErrorText(code)).toBe(text)
  })
})
