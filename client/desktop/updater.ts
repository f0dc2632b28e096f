import { invoke, listen } from './host'

/** Progress of an update download, in the order the host reports it. */
export type UpdateProgressEvent
  = | { event: 'Started', data?: { contentLength?: number | null } }
    | { event: 'Progress', data: { chunkLength: number } }
    | { event: 'Finished', data?: unknown }

interface UpdateRecord {
  rid: number
  available: boolean
  currentVersion: string
  version: string
  date: string | null
  body: string
}

/** An update offered by the host's updater; download and install run in the host. */
export interface AppUpdate extends Omit<UpdateRecord, 'rid'> {
  download: (onEvent: (event: UpdateProgressEvent) => void) => Promise<void>
  install: () => Promise<void>
  downloadAndInstall: (onEvent: (event: UpdateProgressEvent) => void) => Promise<void>
}

let nextChannel = 0

async function withProgress(rid: number, command: string, onEvent: (event: UpdateProgressEvent) => void): Promise<void> {
  const progressChannel = `updater://progress/${rid}/${++nextChannel}`
  const stop = await listen<UpdateProgressEvent>(progressChannel, onEvent)
  try {
    await invoke(command, { rid, progressChannel })
  }
  finally {
    stop()
  }
}

/** Asks the host's updater for a newer release; null when there is none. */
export async function checkForAppUpdate(): Promise<AppUpdate | null> {
  const record = await invoke<UpdateRecord | null>('updater|check', {})
  if (!record)
    return null
  const { rid, ...facts } = record
  return {
    ...facts,
    download: onEvent => withProgress(rid, 'updater|download', onEvent),
    install: async () => {
      await invoke('updater|install', { rid })
    },
    downloadAndInstall: onEvent => withProgress(rid, 'updater|download_and_install', onEvent),
  }
}
