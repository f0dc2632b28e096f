import type { CodeTargetType } from '../constants/user'
import { get, post } from '../http/request'

export enum LoginType {
  PWD = 0,
  PHONE = 1,
  EMAIL = 2,
}

export enum RegisterType {
  PHONE = 0,
  EMAIL = 1,
  PASSWORD = 2,
}

/** The account may be a username, a phone number or an e-mail address. */
export function toLoginByPwd(username: string, password: string) {
  return post<string>('/user/login/pwd/all', { username, password })
}

export function toLoginByEmail(email: string, code: string) {
  return post<string>('/user/login/email', { email, code })
}

export function toLoginByPhone(phone: string, code: string) {
  return post<string>('/user/login/phone', { phone, code })
}

export function getLoginCode(address: string, type: CodeTargetType) {
  return get<null>(`/user/login/code/${encodeURIComponent(address)}`, { type })
}

export function getRegisterCode(address: string, type: CodeTargetType) {
  return get<null>(`/user/register/code/${encodeURIComponent(address)}`, { type })
}

export type RegisterForm
  = | { type: RegisterType.EMAIL, username: string, code: string, email: string }
    | { type: RegisterType.PASSWORD, username: string, password: string, secondPassword: string }

export function toRegister(form: RegisterForm) {
  return post<string>('/user/register/v2', form)
}

/** Success means the name is free. */
export function checkUsernameExists(username: string) {
  return get<unknown>('/user/exist', { username })
}
