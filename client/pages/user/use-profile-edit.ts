import type { ProfileChanges } from '@/core/api/user'
import type { SaveOutcome } from '@/core/friend/profile-save'
import { ElMessage } from 'element-plus'
import { reactive, ref } from 'vue'
import { putUserInfo } from '@/core/api/user'
import { createProfileSaver, PROFILE_FIELDS } from '@/core/friend/profile-save'
import { useUserStore } from '@/core/user/store'

/** The own profile's edit copy; after every save it shows again what the service stored. */
export function useProfileEdit() {
  const user = useUserStore()
  const stored = (): ProfileChanges => ({
    nickname: user.userInfo.nickname ?? '',
    slogan: user.userInfo.slogan ?? '',
    gender: user.userInfo.gender ?? '',
    birthday: user.userInfo.birthday ?? '',
  })
  const form = reactive<Required<ProfileChanges>>(stored() as Required<ProfileChanges>)
  const pending = ref(0)
  const saver = createProfileSaver({
    stored,
    send: changes => putUserInfo(changes, user.getTokenFn),
    onStored: changes => Object.assign(user.userInfo, changes),
  })

  function restore(): void {
    Object.assign(form, stored())
  }

  const outcomeToasts: Partial<Record<SaveOutcome, () => void>> = {
    saved: () => ElMessage.success('修改成功！'),
    refused: () => ElMessage.warning('内容不能为空！'),
  }

  /** Saves the given fields of the edit copy; later edits wait for earlier saves. */
  async function save(fields: readonly (keyof ProfileChanges)[] = PROFILE_FIELDS): Promise<SaveOutcome> {
    const edited: ProfileChanges = { ...stored() }
    for (const field of fields)
      edited[field] = form[field]
    pending.value++
    try {
      const outcome = await saver.save(edited)
      outcomeToasts[outcome]?.()
      return outcome
    }
    finally {
      // Edits still queued keep showing until their own save ends.
      if (--pending.value === 0)
        restore()
    }
  }

  return { form, save, restore, pending }
}
