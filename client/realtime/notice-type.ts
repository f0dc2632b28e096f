import { PushType } from '@/core/constants/push'

/** Push kinds that announce themselves to the user; the heartbeat worker logs this map. */
export const noticeType: Readonly<Partial<Record<PushType, boolean>>> = {
  [PushType.MESSAGE]: true,
  [PushType.APPLY]: true,
}
