import type { ChatContext } from './state'
import type { ChatContact, ChatContactPatch } from './types'
import { getContactDetail, getSelfContactDetail, setContactPin, setContactShield } from '@/core/api/chat'
import { ResultCode } from '@/core/constants/result-code'
import { ChatRoomRoleEnum, InvitePermission, RoomType } from '@/core/constants/room'
import { closeErrorToasts } from '@/core/http/toast'
import { mergeContact } from './contact-merge'

/** A detail fetched this recently (server `saveTime`) is not fetched again on opening. */
export const DETAIL_FRESH_MS = 300_000
const ROOM_SWITCH_THROTTLE_MS = 100

export type ContactCallback = (contact: ChatContact) => void
interface QueuedPatch { patch: Partial<ChatContactPatch>, callback?: ContactCallback }

/** Who may invite into a group, by its invite permission. */
const inviteRoles: Readonly<Record<InvitePermission, readonly ChatRoomRoleEnum[]>> = {
  [InvitePermission.ANY]: [ChatRoomRoleEnum.OWNER, ChatRoomRoleEnum.ADMIN, ChatRoomRoleEnum.MEMBER],
  [InvitePermission.ADMIN]: [ChatRoomRoleEnum.OWNER, ChatRoomRoleEnum.ADMIN],
  [InvitePermission.OWNER_ONLY]: [ChatRoomRoleEnum.OWNER],
}

/** Known-room patch: absent values, empty previews and zero times never replace stored values. */
function isKept(field: string, value: unknown): boolean {
  if (value === null || value === undefined || field === 'roomId')
    return false
  return !(field === 'text' && value === '') && !(field === 'activeTime' && value === 0)
}

/** A contact-info push without the user's own settings: the room's own record changed. */
export function isRoomChange(info: { roomId?: number, shieldStatus?: unknown, noticeStatus?: unknown }): boolean {
  return (info.shieldStatus === undefined || info.shieldStatus === null)
    && (info.noticeStatus === undefined || info.noticeStatus === null)
}

/** The room's own fields, which change for every member alike (the rest is each user's conversation state). */
const roomRecordFields = ['name', 'avatar', 'hotFlag', 'selfExist', 'roomGroup', 'member'] as const

export function roomRecordOf(record: ChatContactPatch): Partial<ChatContactPatch> {
  const picked: Partial<ChatContactPatch> = {}
  for (const field of roomRecordFields) {
    if (record[field] !== undefined && record[field] !== null)
      (picked as Record<string, unknown>)[field] = record[field]
  }
  return picked
}

function applyPatch(contact: ChatContact, patch: Partial<ChatContactPatch>): void {
  const target = contact as unknown as Record<string, unknown>
  for (const [field, value] of Object.entries(patch)) {
    if (isKept(field, value))
      target[field] = value
  }
}

export function createContactOps({ state, token }: ChatContext) {
  const { contactMap, theRoomId } = state
  // Rooms being fetched, with the patches that arrived meanwhile (applied once the record is in).
  const pendingLoads = new Map<number, QueuedPatch[]>()
  // The latest fetch of each room's own record, so an older answer never overwrites a newer one.
  const roomRefetches = new Map<number, number>()
  let lastRoomSwitch = 0
  let pendingSwitch: ReturnType<typeof setTimeout> | undefined
  let pendingDirection: 'down' | 'up' = 'down'

  function refreshContact(record: ChatContactPatch, base?: Partial<ChatContact>): ChatContact | undefined {
    if (record?.roomId === undefined || record.roomId === null) {
      console.warn('refreshContact error: roomId is undefined')
      return undefined
    }
    const stored = contactMap[record.roomId]
    const merged = mergeContact(base ?? stored, record)
    // Updated in place: loads that hold the record keep writing to the one in the map.
    if (stored && !base)
      Object.assign(stored, merged)
    else
      contactMap[record.roomId] = merged
    return contactMap[record.roomId]
  }

  function fetchDetail(roomId: number, type?: RoomType) {
    return type === RoomType.SELF || type === RoomType.AI_CHAT
      ? getSelfContactDetail(roomId, token())
      : getContactDetail(roomId, token())
  }

  function flushQueued(roomId: number): void {
    const queued = pendingLoads.get(roomId) ?? []
    pendingLoads.delete(roomId)
    const contact = contactMap[roomId]
    if (!contact)
      return
    for (const { patch, callback } of queued) {
      applyPatch(contact, patch)
      callback?.(contact)
    }
  }

  /** One fetch per room at a time; what arrives meanwhile waits in the room's queue. */
  async function loadRoom(roomId: number): Promise<ChatContact | undefined> {
    try {
      const reply = await getContactDetail(roomId, token())
      if (!reply)
        throw new Error('reloadContact error: res is undefined')
      if (reply.code !== ResultCode.SUCCESS || !reply.data) {
        closeErrorToasts()
        console.warn(reply.message)
        return undefined
      }
      const contact = refreshContact(reply.data as ChatContactPatch)
      flushQueued(roomId)
      return contact
    }
    catch (error) {
      console.error(error)
      return undefined
    }
    finally {
      pendingLoads.delete(roomId)
    }
  }

  async function reloadContact(roomId: number, callback?: ContactCallback): Promise<ChatContact | undefined> {
    const queued = pendingLoads.get(roomId)
    if (queued) {
      queued.push({ patch: {}, callback })
      return undefined
    }
    pendingLoads.set(roomId, [])
    const contact = await loadRoom(roomId)
    if (contact)
      callback?.(contact)
    return contact
  }

  /** Patches a known room; an unknown (or loading) room keeps the patch until its record is in. */
  function updateContact(roomId: number, patch: Partial<ChatContactPatch>, callback?: ContactCallback): void {
    const queued = pendingLoads.get(roomId)
    if (queued) {
      queued.push({ patch, callback })
      return
    }
    const contact = contactMap[roomId]
    if (!contact) {
      pendingLoads.set(roomId, [{ patch, callback }])
      void loadRoom(roomId)
      return
    }
    applyPatch(contact, patch)
    callback?.(contact)
  }

  async function setContact(record?: ChatContactPatch): Promise<void> {
    if (!record?.roomId) {
      theRoomId.value = undefined
      return
    }
    const contact = refreshContact(record)!
    theRoomId.value = record.roomId
    if (contact.saveTime && Date.now() - contact.saveTime < DETAIL_FRESH_MS)
      return
    try {
      const reply = await fetchDetail(record.roomId, contact.type)
      if (reply.code !== ResultCode.SUCCESS || !reply.data)
        return
      // The open room was reported read meanwhile; the detail's count may predate that.
      const { unreadCount, ...detail } = reply.data as ChatContactPatch
      refreshContact(theRoomId.value === record.roomId ? detail : { ...detail, unreadCount })
    }
    catch (error) {
      console.warn('contact detail failed:', error)
    }
  }

  function onChangeRoom(roomId: number): void {
    if (theRoomId.value === roomId || !contactMap[roomId])
      return
    void setContact(contactMap[roomId])
  }

  function switchRoom(direction: 'down' | 'up'): void {
    lastRoomSwitch = Date.now()
    const list = state.getContactList.value
    const index = list.findIndex(contact => contact.roomId === theRoomId.value)
    const next = list[index + (direction === 'down' ? 1 : -1)]
    if (next)
      onChangeRoom(next.roomId)
  }

  /**
   * One switch per 100 ms. A press inside that window is kept for its end rather than dropped: a quick
   * down-then-up must not leave the user one room off.
   */
  function onDownUpChangeRoom(direction: 'down' | 'up'): void {
    const wait = lastRoomSwitch + ROOM_SWITCH_THROTTLE_MS - Date.now()
    if (wait <= 0 && !pendingSwitch) {
      switchRoom(direction)
      return
    }
    pendingDirection = direction
    pendingSwitch ??= setTimeout(() => {
      pendingSwitch = undefined
      switchRoom(pendingDirection)
    }, Math.max(wait, 0))
  }

  function removeContact(roomId: number): void {
    delete contactMap[roomId]
    if (theRoomId.value === roomId)
      theRoomId.value = undefined
    state.isOpenContact.value = true
  }

  /** A pin from this device's reply or from a push; unknown rooms are fetched. */
  function applyPin(roomId: number, pinTime: number | null | undefined): void {
    const contact = contactMap[roomId]
    if (contact)
      contact.pinTime = pinTime ?? 0
    else
      updateContact(roomId, { pinTime: pinTime ?? 0 })
  }

  /**
   * A contact-info push. With the user's own settings (shield, notice) they are copied; naming the room
   * alone, it says the room's own record changed (a group's name, picture, notice, rules, or a role), so a
   * known room is fetched again. Unknown rooms are fetched either way.
   */
  function applyContactInfo(info: Pick<ChatContactPatch, 'roomId' | 'shieldStatus' | 'noticeStatus'>): void {
    if (isRoomChange(info) && contactMap[info.roomId]) {
      void refetchRoomRecord(info.roomId)
      return
    }
    updateContact(info.roomId, { shieldStatus: info.shieldStatus, noticeStatus: info.noticeStatus })
  }

  /**
   * Takes the room's own fields from a fresh record; the conversation's own state (unread count,
   * preview, pin) stays as the pushes left it. Of overlapping fetches only the latest one counts.
   */
  async function refetchRoomRecord(roomId: number): Promise<void> {
    const asked = (roomRefetches.get(roomId) ?? 0) + 1
    roomRefetches.set(roomId, asked)
    try {
      const reply = await getContactDetail(roomId, token())
      if (roomRefetches.get(roomId) !== asked)
        return
      if (reply.code !== ResultCode.SUCCESS || !reply.data) {
        closeErrorToasts()
        return
      }
      const contact = contactMap[roomId]
      if (contact)
        applyPatch(contact, roomRecordOf(reply.data as ChatContactPatch))
    }
    catch (error) {
      console.warn('room record failed:', error)
    }
    finally {
      if (roomRefetches.get(roomId) === asked)
        roomRefetches.delete(roomId)
    }
  }

  async function setPinContact(roomId: number, status: 0 | 1, callback?: ContactCallback): Promise<0 | 1> {
    const reply = await setContactPin(roomId, status, token())
    if (reply.code === ResultCode.SUCCESS && reply.data) {
      applyPin(roomId, reply.data.pinTime)
      if (contactMap[roomId])
        callback?.(contactMap[roomId])
    }
    return status
  }

  async function setShieldContact(roomId: number, status: 0 | 1, callback?: ContactCallback): Promise<0 | 1> {
    const reply = await setContactShield(roomId, status, token())
    if (reply.code === ResultCode.SUCCESS && reply.data) {
      applyContactInfo({ ...reply.data, roomId } as ChatContactPatch)
      if (contactMap[roomId])
        callback?.(contactMap[roomId])
    }
    return status
  }

  async function ensureRoomDetailForGroup(roomId: number): Promise<void> {
    const contact = contactMap[roomId]
    if (!contact?.member || !contact.roomGroup)
      await reloadContact(roomId)
  }

  async function canInviteMember(roomId: number): Promise<boolean> {
    await ensureRoomDetailForGroup(roomId)
    const contact = contactMap[roomId]
    const permission = contact?.roomGroup?.detail?.invitePermission ?? InvitePermission.ANY
    const allowed = inviteRoles[permission as InvitePermission]
    return !!allowed && !!contact?.member && allowed.includes(contact.member.role)
  }

  function isLoadPending(roomId: number): boolean {
    return pendingLoads.has(roomId)
  }

  function resetPending(): void {
    pendingLoads.clear()
    roomRefetches.clear()
  }

  return {
    refreshContact,
    reloadContact,
    updateContact,
    setContact,
    onChangeRoom,
    onDownUpChangeRoom,
    removeContact,
    applyPin,
    applyContactInfo,
    setPinContact,
    setShieldContact,
    ensureRoomDetailForGroup,
    canInviteMember,
    isLoadPending,
    resetPending,
  }
}

export type ContactOps = ReturnType<typeof createContactOps>
