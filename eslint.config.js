import antfu from '@antfu/eslint-config'

export default antfu(
  {
    vue: true,
    typescript: true,
    ignores: ['client/dist/**', 'build*/**', 'node_modules/**', 'var/**', 'test-results/**'],
  },
  {
    // The end-to-end suites are plain Node scripts run by node:test.
    files: ['e2e/**'],
    rules: {
      'node/prefer-global/process': 'off',
      'test/no-import-node-test': 'off',
    },
  },
  {
    // Injected by the host into its windows, next to the web channel's own client library.
    files: ['src/**/*.js'],
    languageOptions: {
      globals: { __bridgeConfig: 'readonly', QWebChannel: 'readonly' },
    },
  },
)
