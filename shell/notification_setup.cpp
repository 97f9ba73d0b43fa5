#include "shell/notification_setup.h"

#include "notifications/companions.h"
#include "notifications/system_notifications.h"
#include "platform/session_services.h"

namespace morvessa::shell {

void setup_notifications(platform::App& app) {
    notifications::use_notification_center(platform::create_notification_center());
    notifications::install_companion_host(app, platform::create_widget_reloader());
    notifications::store_app(app);
    notifications::install_delegate();
}

} // namespace morvessa::shell
