import type { ProfileChanges } from '../api/user'
import { ResultCode } from '../constants/result-code'

export type ProfileField = keyof ProfileChanges
export const PROFILE_FIELDS: readonly ProfileField[] = ['nickname', 'slogan', 'gender', 'birthday']

export type SaveOutcome = 'saved' | 'unchanged' | 'refused' | 'failed'

/** The fields whose edited value differs from what is stored. */
export function changedFields(stored: ProfileChanges, edited: ProfileChanges): ProfileChanges {
  const changes: ProfileChanges = {}
  for (const field of PROFILE_FIELDS) {
    const value = edited[field]
    if (value !== undefined && value !== (stored[field] ?? ''))
      changes[field] = value
  }
  return changes
}

/** Only the signature may be emptied. */
export function hasEmptyRequired(changes: ProfileChanges): boolean {
  return PROFILE_FIELDS.some(field => field !== 'slogan' && changes[field] !== undefined && !String(changes[field]).trim())
}

export interface ProfileSaverDeps {
  stored: () => ProfileChanges
  send: (changes: ProfileChanges) => Promise<{ code: number }>
  /** Called with what the service accepted, before the save resolves. */
  onStored: (changes: ProfileChanges) => void
}

/**
 * Saves run one after another: an edit made while a save runs is compared with what that save
 * stored and sent after it, never dropped. Only accepted values reach `onStored`.
 */
export function createProfileSaver({ stored, send, onStored }: ProfileSaverDeps) {
  let queue: Promise<unknown> = Promise.resolve()

  async function run(edited: ProfileChanges): Promise<SaveOutcome> {
    const changes = changedFields(stored(), edited)
    if (!Object.keys(changes).length)
      return 'unchanged'
    if (hasEmptyRequired(changes))
      return 'refused'
    try {
      const reply = await send(changes)
      if (reply.code !== ResultCode.SUCCESS)
        return 'failed'
      onStored(changes)
      return 'saved'
    }
    catch (error) {
      console.error('profile save failed:', error)
      return 'failed'
    }
  }

  function save(edited: ProfileChanges): Promise<SaveOutcome> {
    const next = queue.then(() => run({ ...edited }))
    queue = next
    return next
  }

  return { save }
}
