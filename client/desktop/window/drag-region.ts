import { invoke, isDesktopHost } from '../host'

/** Mouse-down on a drag region moves the undecorated window; its buttons and fields keep their clicks. */
export function startWindowDrag(event: MouseEvent): void {
  if (!isDesktopHost() || event.button !== 0)
    return
  if ((event.target as HTMLElement | null)?.closest('button, a, input, textarea, [data-no-drag]'))
    return
  void invoke('window|start_dragging').catch(error => console.warn('window drag failed:', error))
}
