/// <reference types="vite/client" />

interface ImportMetaEnv {
  readonly VITE_API_BASE_URL?: string
  readonly VITE_WS_URL?: string
  readonly VITE_OSS_URL?: string
  readonly VITE_UPLOAD_HOST?: string
  readonly VITE_UPLOAD_PROTOCOL?: string
  readonly VITE_SITE_URL?: string
  readonly VITE_AI_WS_URL?: string
  readonly VITE_AI_APP_ID?: string
}

/** The client build's version, from package.json. */
declare const __APP_VERSION__: string

interface ImportMeta {
  readonly env: ImportMetaEnv
}
