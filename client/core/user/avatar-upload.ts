import { ElMessage } from 'element-plus'
import { ref } from 'vue'
import { putUserAvatar } from '../api/user'
import { BaseUrlImg } from '../constants/endpoints'
import { ResultCode, resultMessageMap } from '../constants/result-code'
import { showErrorToast } from '../http/toast'
import { useUserStore } from './store'

// Browsers report SVG files as "image/svg+xml"; the bare "image/svg" alone would refuse them all.
const AVATAR_TYPES = ['image/png', 'image/jpg', 'image/jpeg', 'image/svg', 'image/svg+xml']
const AVATAR_MAX_BYTES = 2 * 1024 * 1024

/** Where a stored avatar key is shown from; the logo stands in for a user without one. */
export function avatarSrc(key: string): string {
  return key ? `${BaseUrlImg}${key}` : '/logo.png'
}

/** The toast text that refuses a file as an avatar, or nothing when it will do. */
export function avatarRefusal(file: Blob): string | undefined {
  if (!AVATAR_TYPES.includes(file.type))
    return '文件格式不是图片格式!'
  if (file.size > AVATAR_MAX_BYTES)
    return '头像需要小于2MB!'
  return undefined
}

/** Checks the file, uploads it and shows the outcome; true when the avatar changed. */
export async function uploadAvatar(file: File): Promise<boolean> {
  const refusal = avatarRefusal(file)
  if (refusal) {
    showErrorToast(refusal)
    return false
  }
  const user = useUserStore()
  const reply = await putUserAvatar(file, user.getToken)
  if (reply.code === ResultCode.SUCCESS) {
    user.userInfo.avatar = reply.data
    ElMessage.success('更换头像成功！')
    return true
  }
  // The HTTP client has already shown the message of every code it knows.
  if (resultMessageMap[reply.code] === undefined)
    showErrorToast(reply.message)
  return false
}

/** Lets the user pick an image and makes it the avatar; one upload at a time. */
export function useAvatarUpload() {
  const uploading = ref(false)

  async function changeAvatar(file: File): Promise<void> {
    if (uploading.value)
      return
    uploading.value = true
    try {
      await uploadAvatar(file)
    }
    catch (error) {
      console.error('avatar upload failed:', error)
    }
    finally {
      uploading.value = false
    }
  }

  function chooseAvatar(): void {
    const input = document.createElement('input')
    input.type = 'file'
    input.accept = AVATAR_TYPES.join(',')
    input.addEventListener('change', () => {
      const file = input.files?.[0]
      if (file)
        void changeAvatar(file)
    }, { once: true })
    input.click()
  }

  return { uploading, chooseAvatar }
}
