import { describe, expect, it } from 'vitest'
import { BusEvent } from './bus-event'
import { CallStatus, CallTypeEnum } from './call'
import { ChannelStatus, getChannelStatusText } from './channel-status'
import { DownFileTextMap, FileStatus } from './file'
import { ChatApplyStatusType, FriendOptType } from './friend'
import { AiReplyStatusEnum, MessageType } from './message'
import { ClientFrameType, MemberChangeType } from './push'
import { ResultCode, resultMessageMap } from './result-code'
import { ChatRoomRoleEnum, chatRoomRoleTextMap, InvitePermission, invitePermissionTextMap, RoomType } from './room'
import { ChatOfflineType, CodeTargetType, isTrue, UserType } from './user'

describe('numeric enumerations', () => {
  // Values travel on the wire; names are looked up from values when shown or logged.
  it.each([
    ['ResultCode', ResultCode, 'TOKEN_DEVICE_ERR', 40009],
    ['isTrue', isTrue, 'FALSE', 0],
    ['UserType', UserType, 'ROBOT', 3],
    ['ChatOfflineType', ChatOfflineType, 'OFFLINE', 0],
    ['CodeTargetType', CodeTargetType, 'EMAIL', 1],
    ['RoomType', RoomType, 'AI_CHAT', 3],
    ['ChatRoomRoleEnum', ChatRoomRoleEnum, 'MEMBER', 3],
    ['InvitePermission', InvitePermission, 'OWNER_ONLY', 2],
    ['MessageType', MessageType, 'GROUP_NOTICE', 13],
    ['AiReplyStatusEnum', AiReplyStatusEnum, 'COTINUE', 4],
    ['ChannelStatus', ChannelStatus, 'SAFE_CLOSE', 2],
    ['ClientFrameType', ClientFrameType, 'HEARTBEAT', 2],
    ['MemberChangeType', MemberChangeType, 'DEL', 3],
    ['FriendOptType', FriendOptType, 'Empty', -1],
    ['ChatApplyStatusType', ChatApplyStatusType, 'Argee', 1],
    ['FileStatus', FileStatus, 'PAUSED', 3],
    ['CallTypeEnum', CallTypeEnum, 'VIDEO', 2],
    ['CallStatus', CallStatus, 'CANCEL', 7],
  ] as const)('%s maps %s to %i and back', (_enum, enumeration, name, value) => {
    const twoWay = enumeration as unknown as Record<string | number, string | number>
    expect(twoWay[name]).toBe(value)
    expect(twoWay[value]).toBe(name)
  })

  it('keeps the established spellings', () => {
    expect(AiReplyStatusEnum.COTINUE).toBe(4)
    expect(ChatApplyStatusType.Argee).toBe(1)
    expect(BusEvent.CAHT_ASK_AI_ROBOT).toBe('chat-ask-ai-robot')
    expect(BusEvent.GROUP_CONTRONLLER).toBe('chat-group-controller')
    expect(Object.keys(AiReplyStatusEnum)).not.toContain('CONTINUE')
    expect(Object.keys(ChatApplyStatusType)).not.toContain('Agree')
    expect(Object.keys(BusEvent)).not.toContain('CHAT_ASK_AI_ROBOT')
    expect(Object.keys(BusEvent)).not.toContain('GROUP_CONTROLLER')
  })
})

describe('texts', () => {
  it('has a message for every result code and none for other codes', () => {
    const codes = Object.values(ResultCode).filter(value => typeof value === 'number')
    expect(codes.filter(code => !resultMessageMap[code])).toEqual([])
    expect(resultMessageMap[ResultCode.TOKEN_EXPIRED_ERR]).toBe('身份过期，请重新登录！')
    expect(resultMessageMap[20010]).toBeUndefined()
  })

  it.each([
    [ChannelStatus.CONNECTION, '连接中'],
    [ChannelStatus.OPEN, '在线'],
    [ChannelStatus.SAFE_CLOSE, '离线'],
    [ChannelStatus.CLOSE, '离线'],
    [undefined, '未知'],
    [null, '未知'],
  ])('channel status %s reads "%s"', (status, text) => {
    expect(getChannelStatusText(status)).toBe(text)
  })

  it('names every role, invite permission and download state', () => {
    expect(chatRoomRoleTextMap).toEqual({ 1: '群主', 2: '管理员', 3: '成员' })
    expect(invitePermissionTextMap).toEqual({ 0: '所有成员', 1: '管理员/群主', 2: '仅群主' })
    expect(DownFileTextMap).toEqual({ 0: '文件不存在', 1: '正在下载', 2: '下载完成', 3: '暂停下载', 4: '下载失败' })
  })
})
