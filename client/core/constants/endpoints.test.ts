import { beforeEach, describe, expect, it, vi } from 'vitest'

const variables = ['VITE_API_BASE_URL', 'VITE_WS_URL', 'VITE_OSS_URL', 'VITE_UPLOAD_HOST', 'VITE_SITE_URL', 'VITE_AI_WS_URL', 'VITE_AI_APP_ID']

async function endpointsWith(env: Record<string, string>) {
  for (const name of variables)
    vi.stubEnv(name, env[name] ?? '')
  vi.resetModules()
  return import('./endpoints')
}

beforeEach(() => {
  vi.unstubAllEnvs()
})

describe('endpoints by role', () => {
  it('point at the local reference service by default', async () => {
    const endpoints = await endpointsWith({})
    expect(endpoints).toMatchObject({
      BaseUrlRef: 'http://127.0.0.1:9527/api/',
      BaseUrlWs: 'ws://127.0.0.1:9527/ws/',
      BaseUrlImg: 'http://127.0.0.1:9527/oss/',
      OssUploadHost: '127.0.0.1:9527',
      SiteUrl: 'http://127.0.0.1:9527/',
      BaseUrlFont: 'http://127.0.0.1:9527/api/public/font',
      AiWsUrl: '',
      AiAppId: '',
    })
  })

  it('take the build settings, with base URLs ending in "/"', async () => {
    const endpoints = await endpointsWith({
      VITE_API_BASE_URL: 'https://chat.example.org/api',
      VITE_WS_URL: 'wss://chat.example.org/ws',
      VITE_OSS_URL: 'https://cdn.example.org/',
      VITE_UPLOAD_HOST: 'up.example.org',
      VITE_SITE_URL: 'https://example.org',
      VITE_AI_WS_URL: 'wss://ai.example.org/v1',
      VITE_AI_APP_ID: '0a1b2c3d',
    })
    expect(endpoints).toMatchObject({
      BaseUrlRef: 'https://chat.example.org/api/',
      BaseUrlWs: 'wss://chat.example.org/ws/',
      BaseUrlImg: 'https://cdn.example.org/',
      OssUploadHost: 'up.example.org',
      SiteUrl: 'https://example.org/',
      BaseUrlFont: 'https://chat.example.org/api/public/font',
      AiWsUrl: 'wss://ai.example.org/v1',
      AiAppId: '0a1b2c3d',
    })
  })
})
