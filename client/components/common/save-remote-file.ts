import { ElMessage } from 'element-plus'

/**
 * Saves a stored object through the browser's download of a local copy (a link to another origin
 * would open it instead of saving it).
 */
export async function saveRemoteFile(url: string): Promise<void> {
  try {
    const response = await fetch(url)
    if (!response.ok)
      throw new Error(`HTTP ${response.status}`)
    const objectUrl = URL.createObjectURL(await response.blob())
    const link = document.createElement('a')
    link.href = objectUrl
    link.download = new URL(url, location.href).pathname.split('/').pop() || 'download'
    link.click()
    setTimeout(() => URL.revokeObjectURL(objectUrl))
  }
  catch (error) {
    console.error('save failed:', url, error)
    ElMessage.error('保存失败，请稍后再试')
  }
}
