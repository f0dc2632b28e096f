import type { ChipKind } from './intake'
import type { OssFile } from '@/core/oss/types'
import { fileTypeIcon } from '@/core/chat/file-type-icon'
import { InputTag } from '@/core/chat/text-part'
import { formatFileSize } from '@/core/constants/format-file-size'

export interface Chip {
  kind: ChipKind
  handle: OssFile
}

export interface ChipActions {
  remove: (element: HTMLElement, chip: Chip) => void
  open: (chip: Chip) => void
}

const chips = new WeakMap<Element, Chip>()

/** Long names keep `keep` characters, a marker and the extension: "reportfi****.pdf". */
export function shortName(name: string, keep: number, marker: string): string {
  const dot = name.lastIndexOf('.')
  const base = dot > 0 ? name.slice(0, dot) : name
  const extension = dot > 0 ? name.slice(dot) : ''
  return base.length > keep ? base.slice(0, keep) + marker + extension : name
}

function element<K extends keyof HTMLElementTagNameMap>(tag: K, className: string, text?: string): HTMLElementTagNameMap[K] {
  const node = document.createElement(tag)
  node.className = className
  if (text !== undefined)
    node.textContent = text
  return node
}

function deleteButton(label: string): HTMLButtonElement {
  const button = element('button', 'chip-delete')
  button.type = 'button'
  button.title = label
  button.setAttribute('aria-label', label)
  button.append(element('i', 'i-solar:close-circle-bold'))
  return button
}

function fileCard(chip: Chip, icon: HTMLElement, name: string): HTMLElement[] {
  const text = element('span', 'chip-text')
  text.append(element('span', 'chip-name', name), element('span', 'chip-size', formatFileSize(chip.handle.file?.size ?? 0)))
  return [icon, text]
}

const layouts: Record<ChipKind, { className: string, label: string, body: (chip: Chip) => HTMLElement[] }> = {
  image: {
    className: InputTag.image,
    label: '删除图片',
    body: (chip) => {
      const picture = element('img', 'chip-picture')
      picture.src = chip.handle.id
      picture.alt = chip.handle.file?.name ?? ''
      picture.onload = () => {
        chip.handle.width = picture.naturalWidth
        chip.handle.height = picture.naturalHeight
      }
      return [picture]
    },
  },
  file: {
    className: InputTag.file,
    label: '删除文件',
    body: (chip) => {
      const icon = element('img', 'chip-icon')
      icon.src = fileTypeIcon(chip.handle.file?.type)
      icon.alt = ''
      return fileCard(chip, icon, shortName(chip.handle.file?.name ?? '', 8, '****'))
    },
  },
  video: {
    className: InputTag.video,
    label: '删除视频',
    body: chip => fileCard(chip, element('i', 'chip-video-icon i-solar:videocamera-record-bold'), shortName(chip.handle.file?.name ?? '', 3, '...')),
  },
}

/** A non-editable chip of the input that keeps its file's upload handle. */
export function createChip(chip: Chip, actions: ChipActions): HTMLElement {
  const layout = layouts[chip.kind]
  const root = element('div', `input-chip ${layout.className}`)
  root.contentEditable = 'false'
  root.dataset.type = chip.kind
  if (chip.kind === 'image')
    root.setAttribute('role', 'img')
  const remove = deleteButton(layout.label)
  remove.addEventListener('click', (event) => {
    event.stopPropagation()
    actions.remove(root, chip)
  })
  root.addEventListener('click', () => actions.open(chip))
  root.append(...layout.body(chip), remove)
  chips.set(root, chip)
  return root
}

/** The input's chips: images, then files, then videos, each in input order. */
export function chipsOf(input: HTMLElement): Chip[] {
  return (['image', 'file', 'video'] as const).flatMap(kind =>
    Array.from(input.querySelectorAll(`[data-type="${kind}"]`), node => chips.get(node)).filter((chip): chip is Chip => !!chip))
}
