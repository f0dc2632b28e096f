#pragma once

class CommandRouter;
class QObject;

// System notifications: `notification|notify` and `notification|show` {title, body, icon, number}
// through the freedesktop Notifications service on the session bus (elsewhere a tray balloon);
// `is_permission_granted`, `permission_state` and `request_permission` answer whether a notification
// service is there to show them.
void registerNotificationFacility(CommandRouter& router, QObject* context);
