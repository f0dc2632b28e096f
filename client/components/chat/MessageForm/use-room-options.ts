import type { Ref } from 'vue'
import type { RoomRobotRecord } from '@/core/api/chat'
import type { RoomMember, RoomMembers } from '@/core/group/room-members'
import { computed, ref, shallowRef, watch } from 'vue'
import { getRoomRobots } from '@/core/api/chat'
import { ResultCode } from '@/core/constants/result-code'
import { RoomType } from '@/core/constants/room'
import { useGroupStore } from '@/core/group/store'

/** Robots are asked again after this long. */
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

// Per document: every composer of the window shares what was fetched. Members live in the group
// store, the one list the member panels and the role badges read as well.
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

function mentionOptionOf(member: RoomMember): MentionOption {
  const username = member.username ?? ''
  return { label: member.nickName, value: `${member.nickName}(#${username})`, userId: member.userId, avatar: member.avatar, username, nickName: member.nickName, role: member.roleType }
}

function robotOptionOf(robot: RoomRobotRecord): RobotOption {
  return { label: robot.nickname, value: robot.nickname, userId: robot.userId, avatar: robot.avatar, username: robot.username ?? '', nickName: robot.nickname, aiRobotInfo: robot }
}

/** Mention and robot options of the open group room; other rooms have none. */
export function useRoomOptions(room: () => { roomId: number, type?: RoomType } | undefined, selfId: () => string, token: () => string) {
  const group = useGroupStore()
  const members = shallowRef<RoomMembers>()
  // Follows the cached list: a join, a leave or a new admin shows without asking again.
  const mentionOptions = computed<MentionOption[]>(() => (members.value?.state.list ?? [])
    .filter(member => String(member.userId) !== selfId())
    .map(mentionOptionOf))
  const robotOptions: Ref<RobotOption[]> = ref([])

  async function load(): Promise<void> {
    const current = room()
    members.value = undefined
    robotOptions.value = []
    if (!current || current.type !== RoomType.GROUP)
      return
    const { roomId } = current
    const list = group.memberList(roomId)
    members.value = list
    try {
      const [robots] = await Promise.all([
        cachedList(robotCache, roomId, () => getRoomRobots(roomId, token())),
        list.ensure(),
      ])
      if (room()?.roomId !== roomId)
        return
      robotOptions.value = robots.map(robotOptionOf)
    }
    catch (error) {
      console.warn('加载成员或机器人失败:', error)
    }
  }

  watch(() => room()?.roomId, () => void load(), { immediate: true })

  return { mentionOptions, robotOptions }
}
