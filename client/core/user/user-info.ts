import { Gender, isTrue, UserStatus } from '../constants/user'

/** The user record as `/user/info` returns it; the service may add fields. */
export interface UserInfo {
  id: string
  username: string
  email: string
  phone: string
  nickname: string
  gender: Gender
  avatar: string
  birthday: string
  createTime: string
  slogan: string
  updateTime: string
  lastLoginTime: string
  status: UserStatus
  isEmailVerified: isTrue
  isPhoneVerified: isTrue
  [field: string]: unknown
}

export interface UserWallet {
  userId: string
  updateTime: string
  createTime: string
  balance: number
  recharge: number
  spend: number
  points: number
}

export function emptyUserInfo(): UserInfo {
  return {
    id: '',
    username: '',
    email: '',
    phone: '',
    nickname: '',
    gender: Gender.BOY,
    avatar: '',
    birthday: '',
    createTime: '',
    slogan: '',
    updateTime: '',
    lastLoginTime: '',
    status: UserStatus.FALSE,
    isEmailVerified: isTrue.FALSE,
    isPhoneVerified: isTrue.FALSE,
  }
}

export function emptyUserWallet(): UserWallet {
  return { userId: '', updateTime: '', createTime: '', balance: 0, recharge: 0, spend: 0, points: 0 }
}

/** The first run of eleven digits shown as its first three and last four digits. */
export function maskPhone(phone: string): string {
  return phone.replace(/(\d{3})\d{4}(\d{4})/, '$1****$2')
}
