import { get } from '../http/request'

/** A release's entry in the service's version log; `noticeSummary` is Markdown. */
export interface VersionNotice {
  id: number
  version: string
  noticeSummary: string
  notice: string
  isLatest: boolean
  createTime: number
  updateTime: number
}

/** The notice of one version, or of the newest one with "latest". */
export function getVersionNotice(version: string) {
  return get<VersionNotice>(`/res/app/version/${encodeURIComponent(version)}`)
}
