import { fileURLToPath } from 'node:url'
import vue from '@vitejs/plugin-vue'
import UnoCSS from 'unocss/vite'
import { ElementPlusResolver } from 'unplugin-vue-components/resolvers'
import Components from 'unplugin-vue-components/vite'
import { defineConfig } from 'vitest/config'
import { bootDocument } from './client/core/boot/document-plugin.ts'
import packageJson from './package.json' with { type: 'json' }

// The client is served into Qt WebEngine 6.4, which is Chromium 102.
const browserTarget = 'chrome102'

export default defineConfig({
  root: 'client',
  base: '/',
  publicDir: '../assets',
  // VITE_* settings may also come from a .env.local at the repository root.
  envDir: '..',
  // Keep Vite's and Vitest's caches in the ignored root node_modules, not beside the sources.
  cacheDir: '../node_modules/.vite',
  // The running build's version where no host can tell it (a plain browser).
  define: { __APP_VERSION__: JSON.stringify(packageJson.version) },
  resolve: {
    alias: { '@': fileURLToPath(new URL('client', import.meta.url)) },
  },
  plugins: [
    vue(),
    UnoCSS({ configFile: fileURLToPath(new URL('uno.config.ts', import.meta.url)) }),
    // Element Plus components and their styles are imported where templates use them.
    Components({
      dirs: [],
      dts: false,
      resolvers: [ElementPlusResolver({ importStyle: 'css' })],
    }),
    bootDocument(),
  ],
  build: {
    outDir: 'dist',
    emptyOutDir: true,
    target: browserTarget,
  },
  server: {
    host: '127.0.0.1',
    port: 3000,
    strictPort: true,
  },
  test: {
    environment: 'happy-dom',
    include: ['**/*.test.ts'],
    exclude: ['dist/**', '**/node_modules/**'],
    restoreMocks: true,
    unstubGlobals: true,
    unstubEnvs: true,
    // Element Plus components come with CSS imports that only the Vite pipeline can load.
    server: { deps: { inline: ['element-plus'] } },
  },
})
