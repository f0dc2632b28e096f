/** A pushed frame: optional `code` and `message`, and `data` with the push `type` and its `data`. */
export interface PushFrame {
  code: number
  message: string
  data?: { type: number, data: unknown }
}

/** Text that is not a JSON object is dropped; a frame without a code counts as a success. */
export function parseFrame(text: string): PushFrame | undefined {
  let value: unknown
  try {
    value = JSON.parse(text)
  }
  catch {
    return undefined
  }
  if (typeof value !== 'object' || value === null || Array.isArray(value))
    return undefined
  const frame = value as Partial<PushFrame>
  return { ...frame, code: typeof frame.code === 'number' ? frame.code : 20000, message: frame.message ?? '' } as PushFrame
}
