export const MIN_FONT_SIZE = 10
export const MAX_FONT_SIZE = 24
export const DEFAULT_FONT_SIZE = 16

/** A typed size within the allowed range, in whole pixels; anything unreadable is the default. */
export function clampFontSize(value: number | null | undefined): number {
  if (value === null || value === undefined || !Number.isFinite(value))
    return DEFAULT_FONT_SIZE
  return Math.min(MAX_FONT_SIZE, Math.max(MIN_FONT_SIZE, Math.round(value)))
}
