import { invoke } from '@/desktop/host'

export interface ClipboardContent {
  html?: string
  picture?: Blob
  text?: string
}

async function readBrowserClipboard(): Promise<ClipboardContent> {
  const content: ClipboardContent = {}
  for (const item of await navigator.clipboard.read()) {
    if (!content.html && item.types.includes('text/html'))
      content.html = await (await item.getType('text/html')).text()
    const pictureType = item.types.find(type => type.startsWith('image/'))
    if (!content.picture && pictureType)
      content.picture = await item.getType(pictureType)
    if (content.text === undefined && item.types.includes('text/plain'))
      content.text = await (await item.getType('text/plain')).text()
  }
  return content
}

/**
 * What the clipboard holds, for the input's own paste. The host's clipboard (desktop systems other
 * than Windows) gives text only; the browser's gives HTML, a picture and text. A failed read is
 * logged and gives nothing.
 */
export async function readClipboard(throughHost: boolean): Promise<ClipboardContent> {
  try {
    return throughHost ? { text: await invoke('clipboard-manager|read_text') } : await readBrowserClipboard()
  }
  catch (error) {
    console.error('读取剪贴板失败:', error)
    return {}
  }
}
