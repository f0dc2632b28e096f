import { useEventListener } from '@vueuse/core'
import { ElMessage } from 'element-plus'
import { computed, onScopeDispose, ref, watch } from 'vue'
import { useSettingStore } from '@/core/setting/store'
import 'element-plus/es/components/message/style/css'

export type MicrophonePermission = 'granted' | 'denied' | 'prompt'

export const DEFAULT_MICROPHONE = 'default'
const FFT_SIZE = 512 // 256 frequency bins
const SMOOTHING = 0.8

const mediaDevices = (): MediaDevices | undefined => navigator.mediaDevices

function deviceLabel(device: MediaDeviceInfo): string {
  return device.label || `麦克风 ${device.deviceId.slice(0, 8)}`
}

/** The average of the frequency analysis, 0..100. */
export function levelOf(bins: Uint8Array): number {
  if (bins.length === 0)
    return 0
  const sum = bins.reduce((total, value) => total + value, 0)
  return Math.round(sum / bins.length / 255 * 100)
}

/** Microphone permission, the list of input devices, the chosen one and a level test. */
export function useMicrophone() {
  const setting = useSettingStore()
  const audioDevice = computed(() => setting.settingPage.audioDevice)
  const permission = ref<MicrophonePermission>('prompt')
  const listing = ref(false)
  const testing = ref(false)
  const level = ref(0)

  let stream: MediaStream | undefined
  let context: AudioContext | undefined
  let frame = 0

  async function readPermission(): Promise<void> {
    try {
      const status = await navigator.permissions?.query({ name: 'microphone' as PermissionName })
      if (!status)
        return
      permission.value = status.state as MicrophonePermission
      status.onchange = () => (permission.value = status.state as MicrophonePermission)
    }
    catch {
      // Engines that cannot tell keep "prompt" until the user asks.
    }
  }

  /** Lists the input devices into the preferences; true when it worked. */
  async function listDevices(): Promise<boolean> {
    const devices = mediaDevices()
    if (!devices) {
      ElMessage.error('您的浏览器不支持麦克风功能')
      return false
    }
    listing.value = true
    try {
      const inputs = (await devices.enumerateDevices()).filter(device => device.kind === 'audioinput' && device.deviceId && device.deviceId !== DEFAULT_MICROPHONE)
      audioDevice.value.microphoneList = inputs.map(device => ({ deviceId: device.deviceId, label: deviceLabel(device) }))
      return true
    }
    catch (error) {
      console.error('audio devices unavailable:', error)
      ElMessage.error('获取音频设备列表失败')
      return false
    }
    finally {
      listing.value = false
    }
  }

  async function requestPermission(): Promise<void> {
    const devices = mediaDevices()
    if (!devices) {
      ElMessage.error('您的浏览器不支持麦克风功能')
      return
    }
    try {
      const probe = await devices.getUserMedia({ audio: true })
      probe.getTracks().forEach(track => track.stop())
      permission.value = 'granted'
      if (await listDevices())
        ElMessage.success('麦克风权限获取成功，设备列表已更新')
    }
    catch (error) {
      console.warn('microphone permission refused:', error)
      permission.value = 'denied'
      ElMessage.error('麦克风权限被拒绝')
    }
  }

  async function refresh(): Promise<void> {
    if (await listDevices())
      ElMessage.success('设备列表已刷新')
  }

  function stopTest(): void {
    cancelAnimationFrame(frame)
    stream?.getTracks().forEach(track => track.stop())
    void context?.close().catch(() => {})
    stream = undefined
    context = undefined
    testing.value = false
    level.value = 0
  }

  async function startTest(): Promise<void> {
    const devices = mediaDevices()
    if (!devices) {
      ElMessage.error('您的浏览器不支持麦克风功能')
      return
    }
    if (permission.value !== 'granted') {
      ElMessage.warning('请先获取麦克风权限')
      return
    }
    stopTest()
    const deviceId = audioDevice.value.defaultMicrophone
    try {
      stream = await devices.getUserMedia({ audio: deviceId === DEFAULT_MICROPHONE ? true : { deviceId: { exact: deviceId } } })
    }
    catch (error) {
      const name = (error as DOMException | undefined)?.name
      ElMessage.error(name === 'NotFoundError' || name === 'OverconstrainedError' ? '找不到指定的麦克风设备' : '麦克风权限被拒绝')
      return
    }
    context = new AudioContext()
    const analyser = context.createAnalyser()
    analyser.fftSize = FFT_SIZE
    analyser.smoothingTimeConstant = SMOOTHING
    context.createMediaStreamSource(stream).connect(analyser)
    const bins = new Uint8Array(analyser.frequencyBinCount)
    testing.value = true
    const tick = (): void => {
      analyser.getByteFrequencyData(bins)
      level.value = levelOf(bins)
      frame = requestAnimationFrame(tick)
    }
    tick()
  }

  function choose(deviceId: string): void {
    if (deviceId === audioDevice.value.defaultMicrophone)
      return
    audioDevice.value.lastSelectedMicrophone = audioDevice.value.defaultMicrophone
    audioDevice.value.defaultMicrophone = deviceId
    if (testing.value)
      void startTest()
  }

  function setAutoDetect(on: boolean): void {
    audioDevice.value.autoDetectDevice = on
    ElMessage.success(on ? '已开启自动检测新设备' : '已关闭自动检测新设备')
  }

  const devices = mediaDevices()
  if (devices) {
    useEventListener(devices, 'devicechange', () => {
      if (audioDevice.value.autoDetectDevice && permission.value === 'granted')
        void listDevices()
    })
  }
  watch(permission, (state) => {
    if (state === 'granted')
      void listDevices()
  })
  void readPermission()
  onScopeDispose(stopTest)

  return { audioDevice, permission, listing, testing, level, requestPermission, refresh, startTest, stopTest, choose, setAutoDetect }
}
