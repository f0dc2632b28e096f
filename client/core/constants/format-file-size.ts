const units = ['KB', 'MB', 'GB'] as const

/** "512 B", "1.50 KB", "20.00 MB", "1.00 GB": bytes below 1024, larger sizes with two decimals. */
export function formatFileSize(bytes: number): string {
  if (bytes < 1024)
    return `${bytes} B`
  let size = bytes / 1024
  let unit = 0
  while (size >= 1024 && unit < units.length - 1) {
    size /= 1024
    unit++
  }
  return `${size.toFixed(2)} ${units[unit]}`
}
