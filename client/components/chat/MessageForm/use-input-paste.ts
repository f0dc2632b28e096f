import type { Ref } from 'vue'
import type { PasteTagOptions } from './paste-html'
import { readClipboard } from './clipboard-read'
import { insertNodesAtCaret } from './input-dom'
import { hasInputTags, rebuildPastedHtml } from './paste-html'

export interface InputPasteOptions {
  isAiRoom: () => boolean
  tagOptions: () => PasteTagOptions
  take: (files: File[]) => void
  /** whether reading goes through the host's clipboard */
  throughHost: () => boolean
  changed: () => void
}

function pictureName(picture: Blob, now: number): string {
  const extension = picture.type.split('/')[1]?.split('+')[0] || 'png'
  return `pasted-image-${now}.${extension}`
}

/** Paste into the input: files to the intake, HTML with tags rebuilt, anything else as plain text. */
export function useInputPaste(input: Ref<HTMLElement | undefined>, options: InputPasteOptions) {
  function insertHtml(html: string): void {
    if (input.value)
      insertNodesAtCaret(input.value, rebuildPastedHtml(html, options.tagOptions()))
  }

  function insertText(text: string): void {
    if (text)
      document.execCommand('insertText', false, text)
  }

  function onPaste(event: ClipboardEvent): void {
    event.preventDefault()
    const files = Array.from(event.clipboardData?.files ?? [])
    if (files.length) {
      if (!options.isAiRoom())
        options.take(files)
      return
    }
    const html = event.clipboardData?.getData('text/html') ?? ''
    if (hasInputTags(html))
      insertHtml(html)
    else
      insertText(event.clipboardData?.getData('text/plain') ?? '')
    options.changed()
  }

  /** The context menu's "粘贴": HTML with tags first, then a picture, then text. */
  async function pasteFromClipboard(): Promise<void> {
    const content = await readClipboard(options.throughHost())
    input.value?.focus()
    if (content.html && hasInputTags(content.html))
      insertHtml(content.html)
    else if (content.picture)
      options.take([new File([content.picture], pictureName(content.picture, Date.now()), { type: content.picture.type })])
    else
      insertText(content.text ?? '')
    options.changed()
  }

  return { onPaste, pasteFromClipboard }
}
