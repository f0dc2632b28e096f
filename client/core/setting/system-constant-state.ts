import { ref } from 'vue'
import { getSystemConstant } from '../api/res'
import { ResultCode } from '../constants/result-code'
import { closeErrorToasts } from '../http/toast'
import { defaultSystemConstant } from './system-constant'

/** The service's limits, loaded once a document starts; the defaults stand until then or on failure. */
export function createSystemConstantState() {
  const systemConstant = ref(defaultSystemConstant())

  async function loadSystemConstant(): Promise<void> {
    try {
      const reply = await getSystemConstant()
      if (reply.code === ResultCode.SUCCESS) {
        systemConstant.value = reply.data
        return
      }
      closeErrorToasts()
      console.error('获取OSS配置失败', reply)
    }
    catch (error) {
      closeErrorToasts()
      console.error('获取OSS配置失败', error)
    }
  }

  return { systemConstant, loadSystemConstant }
}
