import { describe, expect, it } from 'vitest'
import contract from '../../../contract/enums.json'
import { ChatApplyStatusType } from './friend'
import { MessageType } from './message'
import { ClientFrameType, MemberChangeType, PushType } from './push'
import { ResultCode, resultMessageMap } from './result-code'
import { ChatRoomRoleEnum, InvitePermission, RoomType } from './room'
import { ChatOfflineType, CodeTargetType, Gender, UserType } from './user'

// The enumerations the service shares, checked against the contract the service's own test reads.
const clientTables: Record<string, object> = {
  ResultCode,
  MessageType,
  PushType,
  ClientFrameType,
  RoomType,
  ChatRoomRoleEnum,
  Gender,
  UserType,
  CodeTargetType,
  ChatOfflineType,
  InvitePermission,
  MemberChangeType,
  ChatApplyStatusType,
}

const contractTables: Record<string, Record<string, number | string>> = contract.enums

/** Name → value; numeric enums also map each value back to its name, which is left out here. */
function members(enumeration: object): Record<string, number | string> {
  return Object.fromEntries(Object.entries(enumeration).filter(([key]) => !/^-?\d+$/.test(key)))
}

describe('enumerations shared with the service', () => {
  it('covers the same enumerations as the contract', () => {
    expect(Object.keys(clientTables).sort()).toEqual(Object.keys(contractTables).sort())
  })

  it.each(Object.keys(contractTables))('%s has the contract\'s members and values', (name) => {
    expect(members(clientTables[name] ?? {})).toEqual(contractTables[name])
  })

  it('gives every result code the contract\'s message', () => {
    const byName = Object.fromEntries(
      Object.entries(resultMessageMap).map(([code, message]) => [ResultCode[Number(code)] ?? code, message]),
    )
    expect(byName).toEqual(contract.messages.ResultCode)
  })
})
