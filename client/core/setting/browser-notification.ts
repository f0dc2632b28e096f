/** In a browser: asks while the user has not decided; true when notifications may be shown. */
export async function askBrowserNotificationPermission(): Promise<boolean> {
  if (typeof Notification === 'undefined')
    return false
  if (Notification.permission === 'default')
    await Notification.requestPermission().catch(error => console.warn('notification permission failed:', error))
  return Notification.permission === 'granted'
}
