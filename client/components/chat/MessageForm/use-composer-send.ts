import type { Ref } from 'vue'
import type { useVoiceRecorder } from './use-voice-recorder'
import type { Attachment } from '@/core/chat/compose-send'
import type { SendForm } from '@/core/chat/send-form'
import type { RobotRef } from '@/core/chat/text-part'
import type { ChatContact, ChatMessage } from '@/core/chat/types'
import type { isTrue } from '@/core/constants/user'
import { ElMessage } from 'element-plus'
import { computed, reactive, ref } from 'vue'
import { sendMessage } from '@/core/api/chat'
import { nextClientId } from '@/core/chat/client-id'
import { queueComposedMessage } from '@/core/chat/compose-send'
import { useChatStore } from '@/core/chat/store'
import { mentionEntriesOf, readInputText, resolveTextPart } from '@/core/chat/text-part'
import { MessageType } from '@/core/constants/message'
import { createOssFile, uploadFile } from '@/core/oss/upload'
import { useSettingStore } from '@/core/setting/store'
import { useUserStore } from '@/core/user/store'
import { chipsOf } from './chips'

export interface ComposerSendOptions {
  room: () => ChatContact
  replyTarget: () => ChatMessage | undefined
  voiceMode: () => boolean
  recorder: ReturnType<typeof useVoiceRecorder>
  robotOptions: () => RobotRef[]
  askedRobots: () => RobotRef[]
  /** the input takes nothing any more (no longer a member or friend) */
  closed: () => boolean
  /** everything written was handed to the queue */
  queued: () => void
}

/** Turns what the input holds into send forms for the outgoing queue. */
export function useComposerSend(input: Ref<HTMLElement | undefined>, options: ComposerSendOptions) {
  const chat = useChatStore()
  const user = useUserStore()
  const setting = useSettingStore()
  const isSending = ref(false)
  const canSend = computed(() => !isSending.value && user.isLogin && !options.closed())

  function baseForm(): SendForm {
    const body: Record<string, unknown> = { mentionList: [] }
    const reply = options.replyTarget()
    if (reply)
      body.replyMsgId = reply.message.id
    return { roomId: options.room().roomId, msgType: options.voiceMode() ? MessageType.SOUND : MessageType.TEXT, content: '', body }
  }

  // The voice message of voice mode; false when voice mode has nothing to send.
  function takeVoice(msgForm: SendForm): Attachment | false | undefined {
    const { recorder } = options
    if (!options.voiceMode() && !recorder.recording.value)
      return undefined
    const voice = recorder.take()
    if (!voice)
      return false
    URL.revokeObjectURL(voice.url)
    msgForm.msgType = MessageType.SOUND
    msgForm.body = { ...msgForm.body, translation: recorder.transcript.value, second: voice.second }
    return { kind: 'sound', handle: reactive(createOssFile(voice.file)), second: voice.second }
  }

  async function send(): Promise<void> {
    const element = input.value
    if (!canSend.value || !element)
      return
    // Sending during a recording only ends it; the next send takes it.
    if (options.recorder.isRecording.value) {
      await options.recorder.stop()
      return
    }
    isSending.value = true
    try {
      const msgForm = baseForm()
      const voice = takeVoice(msgForm)
      if (voice === false)
        return
      const attachments: Attachment[] = voice ? [voice] : []
      attachments.push(...chipsOf(element).map(chip => ({ kind: chip.kind, handle: chip.handle })))
      const textPart = resolveTextPart({
        content: readInputText(element),
        mentions: mentionEntriesOf(element),
        room: options.room(),
        robotOptions: options.robotOptions(),
        askedRobots: options.askedRobots(),
      })
      const outcome = queueComposedMessage({
        msgForm,
        textPart,
        attachments,
        maxLength: type => setting.systemConstant.msgInfo[type]?.maxLength,
      }, {
        token: () => user.getTokenFn,
        now: Date.now,
        nextId: nextClientId,
        upload: uploadFile,
        post: sendMessage,
        enqueue: chat.addToMessageQueue,
        isQueued: chat.isExsistQueue,
        warn: text => ElMessage.warning(text),
      })
      if (outcome.status === 'refused')
        ElMessage.warning(outcome.reason)
      // The input keeps what was written until it is queued.
      if (outcome.status === 'queued')
        options.queued()
    }
    catch (error) {
      console.error('发送失败:', error)
      ElMessage.error('发送失败，请稍后重试。')
    }
    finally {
      isSending.value = false
    }
  }

  function sendNotice(notice: { content: string, noticeAll: isTrue }): void {
    const now = Date.now()
    const reply = options.replyTarget()
    const form: SendForm = {
      roomId: options.room().roomId,
      msgType: MessageType.GROUP_NOTICE,
      content: notice.content,
      clientId: nextClientId(now),
      body: { noticeAll: notice.noticeAll, imgList: [], ...(reply ? { replyMsgId: reply.message.id } : {}) },
    }
    const token = user.getTokenFn
    chat.addToMessageQueue(now, form, () => sendMessage(form, token))
  }

  return { canSend, send, sendNotice }
}
