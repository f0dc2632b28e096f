export type QueryValue = string | number | boolean | null | undefined
export type QueryParams = Readonly<Record<string, QueryValue | readonly QueryValue[]>>

/** Joins a base URL and a path with exactly one "/" between them. */
export function joinUrl(base: string, path: string): string {
  return `${base.replace(/\/+$/, '')}/${path.replace(/^\/+/, '')}`
}

function encodePair(name: string, value: QueryValue): string | undefined {
  if (value === undefined)
    return undefined
  const key = encodeURIComponent(name)
  return value === null || value === '' ? key : `${key}=${encodeURIComponent(String(value))}`
}

/**
 * Query text without "?": undefined values are left out, null and empty values send the bare name,
 * numbers and booleans are written as text, and a list sends one pair per element.
 */
export function encodeQuery(params: QueryParams): string {
  return Object.entries(params)
    .flatMap(([name, value]) => (Array.isArray(value) ? value : [value]).map(item => encodePair(name, item)))
    .filter((pair): pair is string => pair !== undefined)
    .join('&')
}

/** Appends the query to a URL, keeping the parameters it already has. */
export function withQuery(url: string, params: QueryParams): string {
  const query = encodeQuery(params)
  if (!query)
    return url
  const hashAt = url.indexOf('#')
  const [address, hash] = hashAt < 0 ? [url, ''] : [url.slice(0, hashAt), url.slice(hashAt)]
  const separator = !address.includes('?') ? '?' : /[?&]$/.test(address) ? '' : '&'
  return `${address}${separator}${query}${hash}`
}
