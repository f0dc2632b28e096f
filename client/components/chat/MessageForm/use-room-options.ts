import type { Ref } from 'vue'
import type { GroupMemberRecord, RoomRobotRecord } from '@/core/api/chat'
import { ref, watch } from 'vue'
import { getGroupMembers, getRoomRobots } from '@/core/api/chat'
import { ResultCode } from '@/core/constants/result-code'
import { RoomType } from '@/core/constants/room'

/** Members and robots are asked again after this long. */
const OPTIONS_TTL_MS = 300_000

export interface MentionOption {
  label: string
  value: string
  userId: string
  avatar: string
  username: string
  nickName: string
  role?: number
}

export interface RobotOption extends MentionOption {
  aiRobotInfo: RoomRobotRecord
}

interface Cached<T> { time: number, list: T[] }

// Per document: every composer of the window shares what was fetched.
const memberCache = new Map<number, Cached<GroupMemberRecord>>()
const robotCache = new Map<number, Cached<RoomRobotRecord>>()

async function cachedList<T>(cache: Map<number, Cached<T>>, roomId: number, fetch: () => Promise<{ code: number, data: T[] }>): Promise<T[]> {
  const hit = cache.get(roomId)
  if (hit && Date.now() - hit.time < OPTIONS_TTL_MS)
    return hit.list
  const reply = await fetch()
  if (reply.code !== ResultCode.SUCCESS)
    return hit?.list ?? []
  cache.set(roomId, { time: Date.now(), list: reply.data ?? [] })
  return reply.data ?? []
}

function mentionOptionOf(member: GroupMemberRecord): MentionOption {
  const username = member.username ?? ''
  return { label: member.nickName, value: `${member.nickName}(#${username})`, userId: member.userId, avatar: member.avatar, username, nickName: member.nickName, role: member.role }
}

function robotOptionOf(robot: RoomRobotRecord): RobotOption {
  return { label: robot.nickname, value: robot.nickname, userId: robot.userId, avatar: robot.avatar, username: robot.username ?? '', nickName: robot.nickname, aiRobotInfo: robot }
}

/** Mention and robot options of the open group room; other rooms have none. */
export function useRoomOptions(room: () => { roomId: number, type?: RoomType } | undefined, selfId: () => string, token: () => string) {
  const mentionOptions: Ref<MentionOption[]> = ref([])
  const robotOptions: Ref<RobotOption[]> = ref([])

  async function load(): Promise<void> {
    const current = room()
    mentionOptions.value = []
    robotOptions.value = []
    if (!current || current.type !== RoomType.GROUP)
      return
    const { roomId } = current
    try {
      const [members, robots] = await Promise.all([
        cachedList(memberCache, roomId, () => getGroupMembers(roomId, token())),
        cachedList(robotCache, roomId, () => getRoomRobots(roomId, token())),
      ])
      if (room()?.roomId !== roomId)
        return
      mentionOptions.value = members.filter(member => member.userId !== selfId()).map(mentionOptionOf)
      robotOptions.value = robots.map(robotOptionOf)
    }
    catch (error) {
      console.warn('加载成员或机器人失败:', error)
    }
  }

  watch(() => room()?.roomId, () => void load(), { immediate: true })

  /** A change of the room's members: the next load asks the service. */
  function forgetMembers(roomId: number): void {
    memberCache.delete(roomId)
    if (room()?.roomId === roomId)
      void load()
  }

  return { mentionOptions, robotOptions, forgetMembers }
}
