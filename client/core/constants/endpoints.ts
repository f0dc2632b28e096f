import { joinUrl } from '../http/url'

// Build-time settings by role (VITE_* variables); the defaults point at the local reference service.
const env = import.meta.env

function baseUrl(configured: string | undefined, fallback: string): string {
  const url = configured || fallback
  return url.endsWith('/') ? url : `${url}/`
}

/** REST API base URL; every request path is joined to it. */
export const BaseUrlRef = baseUrl(env.VITE_API_BASE_URL, 'http://127.0.0.1:9527/api/')

/** WebSocket URL of the push channel. */
export const BaseUrlWs = baseUrl(env.VITE_WS_URL, 'ws://127.0.0.1:9527/ws/')

/** Object-storage base URL: stored keys (avatars, images, files, video, sounds) are shown under it. */
export const BaseUrlImg = baseUrl(env.VITE_OSS_URL, 'http://127.0.0.1:9527/oss/')

/** Host that object-store uploads go to. */
export const OssUploadHost = env.VITE_UPLOAD_HOST || '127.0.0.1:9527'

/** Scheme of the upload host; the local reference service speaks plain HTTP. */
export const OssUploadProtocol: 'http' | 'https' = env.VITE_UPLOAD_PROTOCOL === 'https' ? 'https' : 'http'

/** The product's public web site, opened by the "关于" menu entry. */
export const SiteUrl = baseUrl(env.VITE_SITE_URL, 'http://127.0.0.1:9527/')

/** Downloadable font files lie under this URL. */
export const BaseUrlFont = joinUrl(BaseUrlRef, '/public/font')

/** The outside AI assistant service of the AI page; empty when not configured. */
export const AiWsUrl = env.VITE_AI_WS_URL ?? ''
export const AiAppId = env.VITE_AI_APP_ID ?? ''
