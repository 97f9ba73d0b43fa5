#pragma once

// The desktop session's services behind the platform interfaces, from the back end the
// build chose: the notification centre, the Today widget's reload request and launch at
// login.

#include "platform/launch_agent.h"
#include "platform/notification_center.h"
#include "platform/widget_reload.h"

#include <filesystem>
#include <memory>

namespace morvessa::platform {

// The centre and the reloader do their work on a thread of their own, so no call blocks
// the caller. Pending requests survive a restart: requests whose moment passed while the
// program was not running are delivered at once, the others are armed again.
std::shared_ptr<NotificationCenter> create_notification_center();

// Asks every running Today widget to read its snapshot again.
std::shared_ptr<WidgetReloader> create_widget_reloader();

// The system's launch at login for the program at `executable`.
std::unique_ptr<LaunchAgent> create_launch_agent(const std::filesystem::path& executable);

} // namespace morvessa::platform
