import type { Component } from 'vue'
import type { SettingPageType } from '@/core/setting/setting-sections'
import { defineAsyncComponent } from 'vue'

/** The page of each settings section, loaded when first shown. */
export const settingPages: Readonly<Record<SettingPageType, Component>> = {
  'notification': defineAsyncComponent(() => import('./Notification.vue')),
  'appearance': defineAsyncComponent(() => import('./Appearance.vue')),
  'audio-device': defineAsyncComponent(() => import('./AudioDevice.vue')),
  'shortcut': defineAsyncComponent(() => import('./Shortcuts.vue')),
  'function': defineAsyncComponent(() => import('./Function.vue')),
  'storage': defineAsyncComponent(() => import('./Storage.vue')),
  'system': defineAsyncComponent(() => import('./System.vue')),
  'tools': defineAsyncComponent(() => import('./Tools.vue')),
}
