import { defineConfig, presetIcons, presetWind3 } from 'unocss'

export default defineConfig({
  presets: [
    presetWind3(),
    // Icons come from the installed @iconify-json collections; nothing is fetched at build or run time.
    presetIcons({
      scale: 1.2,
      collections: {
        solar: () => import('@iconify-json/solar/icons.json').then(icons => icons.default),
      },
    }),
  ],
})
