import { defineConfig, presetIcons, presetWind3, transformerDirectives } from 'unocss'

export default defineConfig({
  presets: [
    presetWind3(),
    // Icons come from the installed @iconify-json collections; nothing is fetched at build or run time.
    presetIcons({
      scale: 1.2,
      // An icon is an empty element; inline it would have no size outside a flex box.
      extraProperties: { 'display': 'inline-block', 'vertical-align': 'middle' },
      collections: {
        'solar': () => import('@iconify-json/solar/icons.json').then(icons => icons.default),
        'fluent-emoji': () => import('@iconify-json/fluent-emoji/icons.json').then(icons => icons.default),
      },
    }),
  ],
  // `@apply` in plain style sheets: large icons ride in the lazily loaded sheets that use them.
  transformers: [transformerDirectives()],
})
