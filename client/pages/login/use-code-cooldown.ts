import { onDeactivated, onUnmounted, reactive } from 'vue'
import { CodeTargetType } from '@/core/constants/user'

export const CODE_COOLDOWN_SECONDS = 60

/** One 60-second resend cooldown per code channel, stopped with the form. */
export function useCodeCooldown() {
  const remaining = reactive<Record<CodeTargetType, number>>({ [CodeTargetType.PHONE]: 0, [CodeTargetType.EMAIL]: 0 })
  const timers = new Map<CodeTargetType, ReturnType<typeof setInterval>>()

  function stop(channel: CodeTargetType): void {
    clearInterval(timers.get(channel))
    timers.delete(channel)
  }

  function start(channel: CodeTargetType): void {
    stop(channel)
    remaining[channel] = CODE_COOLDOWN_SECONDS
    timers.set(channel, setInterval(() => {
      remaining[channel] -= 1
      if (remaining[channel] <= 0) {
        remaining[channel] = 0
        stop(channel)
      }
    }, 1000))
  }

  const isRunning = (channel: CodeTargetType) => remaining[channel] > 0
  const buttonText = (channel: CodeTargetType) => (isRunning(channel) ? `${remaining[channel]}s后重新发送` : '获取验证码')

  function stopAll(): void {
    for (const channel of [...timers.keys()])
      stop(channel)
  }
  onUnmounted(stopAll)
  onDeactivated(stopAll)

  return { remaining, start, isRunning, buttonText }
}
