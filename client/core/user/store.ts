import type { UserInfo } from './user-info'
import { defineStore } from 'pinia'
import { computed, nextTick, ref } from 'vue'
import { getUserInfo, toUserExit } from '../api/user'
import { ResultCode } from '../constants/result-code'
import { SIGNED_IN_STORAGE_KEY } from '../constants/storage-keys'
import { appRouter } from '../router/current'
import { storeKey, usePersisted } from '../storage/persisted'
import { confirmed } from '../ui/confirm'
import { runSignOutResets } from './sign-out-resets'
import { emptyUserInfo, emptyUserWallet, maskPhone } from './user-info'

export type LoginPageType = '' | 'login' | 'register'

export const useUserStore = defineStore('user', () => {
  const token = usePersisted(storeKey('user', 'token'), '')
  const isLogin = usePersisted(SIGNED_IN_STORAGE_KEY, false)
  const userInfo = usePersisted<UserInfo>(storeKey('user', 'userInfo'), emptyUserInfo())

  const showLoginPageType = ref<LoginPageType>('')
  const showUpdatePwd = ref(false)
  const isOnLogining = ref(false)
  const userWallet = ref(emptyUserWallet())

  const userId = computed(() => userInfo.value.id)
  const markPhone = computed(() => (userInfo.value.phone ? maskPhone(userInfo.value.phone) : ''))

  /** The token of a signed-in session; asking while signed out turns the sign-in page to its form. */
  const getToken = computed({
    get() {
      if (isLogin.value && token.value)
        return token.value
      showLoginPageType.value = 'login'
      return ''
    },
    set(value: string) {
      token.value = value
    },
  })
  const getTokenFn = computed(() => token.value.trim())

  function clearUserStore(): void {
    token.value = ''
    isOnLogining.value = false
    isLogin.value = false
    userWallet.value = emptyUserWallet()
    userInfo.value = emptyUserInfo()
  }

  /** Tells the service (failures ignored), forgets everything of this user and goes to sign-in. */
  async function callbackUserExit(exitToken: string): Promise<void> {
    if (exitToken) {
      try {
        await toUserExit(exitToken)
      }
      catch (error) {
        console.error('sign-out on the service failed:', error)
      }
    }
    clearUserStore()
    runSignOutResets()
    await nextTick()
    await appRouter()?.push('/login')
  }

  /** Signs in with a token: true when the service knows it, otherwise signs out. */
  async function onUserLogin(loginToken: string, _remember = false, onSuccess?: (info: UserInfo) => void): Promise<boolean> {
    const reply = await getUserInfo(loginToken)
    if (reply.code !== ResultCode.SUCCESS) {
      await callbackUserExit(loginToken)
      return false
    }
    userInfo.value = reply.data
    isLogin.value = true
    token.value = loginToken
    onSuccess?.(reply.data)
    return true
  }

  async function loadUserInfo(loadToken: string): Promise<boolean> {
    const reply = await getUserInfo(loadToken)
    if (reply.code !== ResultCode.SUCCESS)
      return false
    userInfo.value = reply.data
    return true
  }

  async function exitLogin(): Promise<void> {
    const sure = await confirmed('是否确认退出登录？', '退出登录', {
      confirmButtonText: '确认退出',
      confirmButtonClass: 'el-button--danger',
      type: 'warning',
    })
    if (sure)
      await callbackUserExit(token.value)
  }

  /** Start of every document: a stored session is checked with the service. */
  async function restoreSession(): Promise<void> {
    if (!isLogin.value)
      return
    const router = appRouter()
    const ok = await onUserLogin(getToken.value)
    if (!ok)
      await router?.push('/login')
    else if (router?.currentRoute.value.path.toLowerCase() === '/login')
      await router.push('/')
  }

  return {
    token,
    isLogin,
    userInfo,
    showLoginPageType,
    showUpdatePwd,
    isOnLogining,
    userWallet,
    userId,
    markPhone,
    getToken,
    getTokenFn,
    clearUserStore,
    callbackUserExit,
    onUserLogin,
    loadUserInfo,
    exitLogin,
    restoreSession,
  }
})
