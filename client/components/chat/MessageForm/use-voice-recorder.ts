import { ElMessage } from 'element-plus'
import { computed, onBeforeUnmount, ref, shallowRef } from 'vue'
import { microphoneError, RECORDING_MAX_SECONDS, recordingFile, recordingRefusal } from './recording-rules'

const CHUNK_MS = 1000
const BIT_RATE = 128_000
/** A toggle within this long after the start discards the recording. */
const TOO_SHORT_MS = 1000

export interface VoiceRecording {
  file: File
  url: string
  second: number
}

interface SpeechRecognitionLike {
  lang: string
  continuous: boolean
  interimResults: boolean
  onresult: ((event: { results: ArrayLike<ArrayLike<{ transcript: string }>> }) => void) | null
  onerror: (() => void) | null
  start: () => void
  stop: () => void
}

function speechRecognitionClass(): (new () => SpeechRecognitionLike) | undefined {
  const scope = window as unknown as Record<string, new () => SpeechRecognitionLike>
  return scope.SpeechRecognition ?? scope.webkitSpeechRecognition
}

/** Voice messages: the chosen microphone, a WebM recorder and live speech-to-text where the browser has it. */
export function useVoiceRecorder(options: { microphone: () => string, maxBytes: () => number | undefined }) {
  const isRecording = ref(false)
  const startedAt = ref(0)
  const lastChunkAt = ref(0)
  const transcriptParts = ref<string[]>([])
  const recording = shallowRef<VoiceRecording>()
  const speechSupported = !!speechRecognitionClass()

  let stream: MediaStream | undefined
  let recorder: MediaRecorder | undefined
  let recognition: SpeechRecognitionLike | undefined
  let chunks: Blob[] = []
  let autoStop: ReturnType<typeof setTimeout> | undefined
  let finished: Promise<void> = Promise.resolve()

  const seconds = computed(() => Math.max(0, Math.floor((lastChunkAt.value - startedAt.value) / 1000)))
  const transcript = computed(() => transcriptParts.value.join(''))

  function releaseDevice(): void {
    stream?.getTracks().forEach(track => track.stop())
    stream = undefined
    recorder = undefined
    try {
      recognition?.stop()
    }
    catch {}
    recognition = undefined
    clearTimeout(autoStop)
  }

  function discard(): void {
    if (recording.value)
      URL.revokeObjectURL(recording.value.url)
    recording.value = undefined
    transcriptParts.value = []
  }

  function startRecognition(): void {
    const Recognition = speechRecognitionClass()
    if (!Recognition)
      return
    recognition = new Recognition()
    recognition.lang = 'zh-CN'
    recognition.continuous = true
    recognition.interimResults = true
    recognition.onresult = (event) => {
      const parts = [...transcriptParts.value]
      for (let index = 0; index < event.results.length; index++)
        parts[index] = event.results[index]?.[0]?.transcript ?? ''
      transcriptParts.value = parts
    }
    recognition.onerror = () => {}
    recognition.start()
  }

  async function start(): Promise<void> {
    if (isRecording.value)
      return
    if (!navigator.mediaDevices?.getUserMedia || typeof MediaRecorder === 'undefined') {
      ElMessage.warning('设备不支持录音功能')
      return
    }
    const device = options.microphone()
    const exact = !!device && device !== 'default'
    try {
      stream = await navigator.mediaDevices.getUserMedia({ audio: exact ? { deviceId: { exact: device } } : true })
    }
    catch (error) {
      ElMessage.warning(microphoneError(error, exact))
      releaseDevice()
      return
    }
    discard()
    chunks = []
    const mimeType = MediaRecorder.isTypeSupported('audio/webm;codecs=opus') ? 'audio/webm;codecs=opus' : 'audio/webm'
    const current = new MediaRecorder(stream, { mimeType, audioBitsPerSecond: BIT_RATE })
    recorder = current
    current.ondataavailable = (event) => {
      if (event.data.size) {
        chunks.push(event.data)
        lastChunkAt.value = Date.now()
      }
    }
    current.onerror = () => {
      ElMessage.warning('录音过程中发生错误')
      cancel()
    }
    finished = new Promise(resolve => current.onstop = () => resolve())
    startedAt.value = Date.now()
    lastChunkAt.value = startedAt.value
    current.start(CHUNK_MS)
    isRecording.value = true
    autoStop = setTimeout(() => void stop(), RECORDING_MAX_SECONDS * 1000 + CHUNK_MS / 2)
    try {
      startRecognition()
    }
    catch {
      ElMessage.warning('当前设备不支持语音转文字功能')
    }
  }

  /** Ends the recording and keeps it when it passes the checks. */
  async function stop(): Promise<void> {
    if (!isRecording.value || !recorder)
      return
    const tooShort = Date.now() - startedAt.value < TOO_SHORT_MS
    recorder.stop()
    isRecording.value = false
    await finished
    releaseDevice()
    if (tooShort) {
      ElMessage.warning('录音时间过短！')
      discard()
      return
    }
    const file = recordingFile(chunks, Date.now())
    const refusal = recordingRefusal(Math.min(seconds.value, RECORDING_MAX_SECONDS), file.size, options.maxBytes())
    if (refusal) {
      ElMessage.warning(refusal)
      discard()
      return
    }
    recording.value = { file, url: URL.createObjectURL(file), second: Math.min(seconds.value, RECORDING_MAX_SECONDS) }
  }

  function cancel(): void {
    if (recorder && recorder.state !== 'inactive')
      recorder.stop()
    isRecording.value = false
    releaseDevice()
    discard()
  }

  /** Hands the recording over (its address is the queue's to release from now on). */
  function take(): VoiceRecording | undefined {
    const taken = recording.value
    recording.value = undefined
    transcriptParts.value = []
    return taken
  }

  onBeforeUnmount(cancel)

  return { isRecording, seconds, transcript, recording, speechSupported, start, stop, cancel, take, discard }
}
