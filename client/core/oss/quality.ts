/**
 * Quality to re-encode a picture of `size` bytes at, so that it fits under `max`: pictures well under
 * the limit keep most detail, those over it lose more the further over they are.
 */
export function compressionQuality(size: number, max?: number): number {
  if (!max)
    return 0.6
  if (size <= 0.8 * max)
    return 0.8
  const r = size / max
  if (r <= 1)
    return Math.max(0.4, 0.8 - (r - 0.8) * 2)
  if (r <= 1.5)
    return Math.max(0.2, 0.4 - (r - 1) * 0.4)
  return 0.1
}
