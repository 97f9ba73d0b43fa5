#pragma once

// The desktop session's services behind the platform interfaces, from the back end the
// build chose: the notification centre and the Today widget's reload request. Each object
// does its work on a thread of its own, so no call blocks the caller.

#include "platform/notification_center.h"
#include "platform/widget_reload.h"

#include <memory>

namespace morvessa::platform {

// Pending requests survive a restart: requests whose moment passed while the program was
// not running are delivered at once, the others are armed again.
std::shared_ptr<NotificationCenter> create_notification_center();

// Asks every running Today widget to read its snapshot again.
std::shared_ptr<WidgetReloader> create_widget_reloader();

} // namespace morvessa::platform
