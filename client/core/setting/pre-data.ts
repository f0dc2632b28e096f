import type { Ref } from 'vue'
import type { SettingPage } from './setting-page'
import { getTranslationToolList } from '../api/translation'
import { ResultCode } from '../constants/result-code'

/** Per-user data of the settings: the translation providers the service offers. */
export async function loadTranslationTools(settingPage: Ref<SettingPage>, token: string): Promise<void> {
  try {
    const reply = await getTranslationToolList(token)
    if (reply.code === ResultCode.SUCCESS)
      settingPage.value.translation.list = reply.data ?? []
  }
  catch (error) {
    console.error('获取翻译工具列表错误:', error)
  }
}
