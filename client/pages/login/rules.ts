import type { FormItemRule } from 'element-plus'
import { EMAIL_PATTERN, PASSWORD_PATTERN, PHONE_PATTERN, REGISTER_USERNAME_PATTERN } from './patterns'

type Rules = Record<string, FormItemRule[]>

const emailRules: FormItemRule[] = [
  { required: true, message: '邮箱不能为空！', trigger: 'blur' },
  { pattern: EMAIL_PATTERN, message: '邮箱格式不正确！', trigger: ['blur', 'change'] },
]

const codeRule: FormItemRule = { required: true, message: '验证码6位组成！', trigger: 'change' }

export const loginRules: Rules = {
  username: [
    { required: true, message: '用户名不能为空！', trigger: 'change' },
    { min: 6, max: 30, message: '长度在6-30个字符！', trigger: 'blur' },
  ],
  password: [
    { required: true, message: '密码不能为空！', trigger: 'change' },
    { min: 6, max: 20, message: '密码长度6-20位！', trigger: 'blur' },
  ],
  code: [codeRule],
  email: [
    { required: true, message: '邮箱不能为空！', trigger: 'blur' },
    { pattern: EMAIL_PATTERN, message: '邮箱格式不正确！', trigger: 'blur' },
  ],
  phone: [
    { required: true, message: '手机号不能为空！', trigger: 'blur' },
    { pattern: PHONE_PATTERN, message: '手机号格式不正确！', trigger: 'change' },
  ],
}

const passwordRules: FormItemRule[] = [
  { required: true, message: '密码不能为空！', trigger: 'blur' },
  { min: 6, max: 20, message: '密码长度为6-20字符！', trigger: 'change' },
  { pattern: PASSWORD_PATTERN, message: '密码字母数字下划线组成', trigger: 'change' },
]

/** The registration rules; `isUsernameFree` asks the service, `password` reads the first password. */
export function registerRules(isUsernameFree: (name: string) => Promise<boolean>, password: () => string): Rules {
  return {
    username: [
      { required: true, message: '用户名不能为空！', trigger: 'blur' },
      { pattern: REGISTER_USERNAME_PATTERN, message: '英文开头、字母数字下划线组成', trigger: 'change' },
      { min: 6, max: 30, message: '长度在6-30个字符！', trigger: 'blur' },
      {
        trigger: 'blur',
        asyncValidator: async (_rule, value: string) => {
          if (!value || !await isUsernameFree(value))
            throw new Error('该用户名已被使用！')
        },
      },
    ],
    password: passwordRules,
    secondPassword: [
      ...passwordRules,
      {
        trigger: 'change',
        validator: (_rule, value: string, callback) => callback(value === password().trim() ? undefined : new Error('两次密码不一致')),
      },
    ],
    code: [codeRule],
    email: emailRules,
  }
}
