/** Corner label of a video cover: whole minutes and remaining seconds, two digits each ("01:05"). */
export function formatVideoClock(seconds?: number): string {
  const whole = Math.max(0, Math.floor(seconds ?? 0))
  const pad = (value: number) => String(value).padStart(2, '0')
  return `${pad(Math.floor(whole / 60))}:${pad(whole % 60)}`
}
