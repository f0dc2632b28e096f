import { BaseUrlImg } from '@/core/constants/endpoints'

// A gradient lies under each picture, so a store without the pictures still shows five choices.
const fallbacks = [
  'linear-gradient(135deg, #5b8def, #9b6bdf)',
  'linear-gradient(135deg, #3fb68b, #2a7f9e)',
  'linear-gradient(135deg, #f59e63, #e0567a)',
  'linear-gradient(135deg, #4b6cb7, #182848)',
  'linear-gradient(135deg, #a1c4fd, #c2e9fb)',
]

/** CSS background images of the five profile backgrounds. */
export const USER_BACKGROUNDS: readonly string[] = fallbacks.map((gradient, index) =>
  `url("${BaseUrlImg}image/user-bg/${index + 1}.jpg"), ${gradient}`)

/** The fourth picture until the user picks one. */
export const DEFAULT_USER_BACKGROUND = 3
