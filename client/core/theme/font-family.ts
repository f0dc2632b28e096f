const PLAIN_FAMILY_NAMES = /^-?[a-z_][\w-]*(?:\s+-?[a-z_][\w-]*)*$/i

/**
 * The family as CSS accepts it: lists and plain names as they are, a single name such as
 * "0xProtoNerdFont" (which CSS cannot read unquoted) in quotes.
 */
export function cssFontFamily(family: string): string {
  if (family.includes(',') || PLAIN_FAMILY_NAMES.test(family) || /^["'].*["']$/.test(family))
    return family
  return `"${family.replace(/["\\]/g, '\\$&')}"`
}
