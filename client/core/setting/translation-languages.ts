import type { LabeledOption } from './setting-page'

/** Target languages of the translation tools. */
export const translationLangList: readonly LabeledOption<string>[] = [
  { value: 'zh', label: '中文' },
  { value: 'zh_TW', label: '中文（繁体）' },
  { value: 'en', label: '英语' },
  { value: 'ja', label: '日语' },
  { value: 'ko', label: '韩语' },
  { value: 'fr', label: '法语' },
  { value: 'es', label: '西班牙语' },
  { value: 'it', label: '意大利语' },
  { value: 'de', label: '德语' },
  { value: 'tr', label: '土耳其语' },
  { value: 'ru', label: '俄语' },
  { value: 'pt', label: '葡萄牙语' },
  { value: 'vi', label: '越南语' },
  { value: 'id', label: '印度尼西亚语' },
  { value: 'th', label: '泰语' },
  { value: 'ms', label: '马来语' },
  { value: 'ar', label: '阿拉伯语' },
  { value: 'hi', label: '印地语' },
]

export const translationLangMap: Readonly<Record<string, string>> = Object.fromEntries(
  translationLangList.map(({ value, label }) => [value, label]),
)
