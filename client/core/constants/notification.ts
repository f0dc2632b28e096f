/** How new messages are announced (settings field `notificationType`). */
export enum NotificationType {
  /** operating-system notification */
  SYSTEM = 'system',
  /** flashing tray icon and the message popup */
  TRAY = 'tray',
  CLOSE = 'close',
}
