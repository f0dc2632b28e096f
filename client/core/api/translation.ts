import type { TranslationTool } from '../setting/setting-page'
import { authHeaders, get } from '../http/request'

/** The translation providers the service offers. */
export function getTranslationToolList(token: string) {
  return get<TranslationTool[]>('/res/utils/translation/list', {}, { headers: authHeaders(token) })
}
