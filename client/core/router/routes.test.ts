import { describe, expect, it } from 'vitest'
import { createMemoryHistory, createRouter } from 'vue-router'
import { routes } from './routes'

const router = createRouter({ history: createMemoryHistory(), routes, sensitive: false, strict: false })

describe('route table', () => {
  it.each([
    ['/', 'index'],
    ['/api/key', 'index-api-key'],
    ['/setting', 'index-setting'],
    ['/setting/notification', 'index-setting-type'],
    ['/ai', 'index-ai'],
    ['/user/safe', 'index-user-safe'],
    ['/user/42', 'index-user-id'],
    ['/user', 'index-user'],
    ['/friend', 'index-friend'],
    ['/internal?type=x', 'index-Internal'],
    ['/Friend/', 'index-friend'],
    ['/login', 'login'],
    ['/extend', 'extend'],
    ['/extend/robot', 'extend-type'],
    ['/msg', 'msg'],
    ['/oauth/callback?platform=github', 'oauth-callback'],
    ['/desktop/setting', 'desktop-setting'],
    ['/desktop/setting/shortcut', 'desktop-setting-type'],
    ['/no/such/page', 'all'],
  ])('%s is %s', (path, name) => {
    expect(router.resolve(path).name).toBe(name)
  })

  it.each([
    ['/', 'default'],
    ['/friend', 'default'],
    ['/no/such/page', 'none'],
  ])('%s lays out as %s (children inherit the main layout)', (path, layout) => {
    expect(router.resolve(path).meta.layout).toBe(layout)
  })

  it('recreates the AI page per query and the popup per query', () => {
    expect(router.resolve('/ai').meta.pageKey).toBe('fullPath')
    expect(router.resolve('/msg').meta.pageKey).toBe('fullPath')
  })
})
