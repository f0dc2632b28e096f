/** State of a download record. */
export enum FileStatus {
  NOT_FOUND = 0,
  DOWNLOADING = 1,
  DOWNLOADED = 2,
  PAUSED = 3,
  ERROR = 4,
}

export const DownFileTextMap: Readonly<Record<FileStatus, string>> = {
  [FileStatus.DOWNLOADING]: '正在下载',
  [FileStatus.ERROR]: '下载失败',
  [FileStatus.PAUSED]: '暂停下载',
  [FileStatus.NOT_FOUND]: '文件不存在',
  [FileStatus.DOWNLOADED]: '下载完成',
}
