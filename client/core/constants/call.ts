export enum CallTypeEnum {
  AUDIO = 1,
  VIDEO = 2,
}

export enum RtcSignalType {
  JOIN = 'join',
  OFFER = 'offer',
  ANSWER = 'answer',
  CANDIDATE = 'candidate',
  LEAVE = 'leave',
}

export enum CallStatus {
  CALLING = 1,
  ACCEPT = 2,
  END = 3,
  REJECT = 4,
  ERROR = 5,
  BUSY = 6,
  CANCEL = 7,
}
