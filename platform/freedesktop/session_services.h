#pragma once

// The desktop session's services behind the platform interfaces: notifications through
// org.freedesktop.Notifications and the Today widget's reload signal, both on the session
// bus. Each object runs its own main loop on its own thread, so no call blocks the caller.

#include "platform/notification_center.h"
#include "platform/widget_reload.h"

#include <memory>

namespace morvessa::platform::freedesktop {

// Pending requests are kept in "pending-notifications.json" in the program's data folder,
// so they survive a restart: requests whose moment passed while the program was not
// running are delivered at once, the others are armed again.
std::shared_ptr<NotificationCenter> create_notification_center();

// Broadcasts the reload signal the widget listens to.
std::shared_ptr<WidgetReloader> create_widget_reloader();

} // namespace morvessa::platform::freedesktop
