const olderWindows: Readonly<Record<string, string>> = {
  '6.3': '8.1',
  '6.2': '8',
  '6.1': '7',
  '6.0': 'Vista',
  '5.1': 'XP',
}

/**
 * The Windows release from the user agent ("10", "11", "8.1" …), undefined elsewhere. NT 10.0 covers
 * both 10 and 11; the reported platform major version (13 or more on 11) tells them apart.
 */
export function windowsVersion(userAgent: string, platformMajorVersion?: number): string | undefined {
  const nt = /Windows NT (\d+\.\d+)/.exec(userAgent)?.[1]
  if (!nt)
    return undefined
  if (nt === '10.0')
    return platformMajorVersion !== undefined && platformMajorVersion >= 13 ? '11' : '10'
  return olderWindows[nt]
}
