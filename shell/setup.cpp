#include "shell/setup.h"

#include "platform/paths.h"
#include "shell/background_poll.h"
#include "shell/context.h"
#include "shell/launch_agent/launch_agent.h"
#include "shell/launch_options.h"
#include "shell/network_commands.h"
#include "shell/notification_setup.h"
#include "shell/updates/package_install.h"
#include "shell/updates/update_checks.h"
#include "shell/worker_commands.h"

namespace morvessa::shell {

Result<void> setup(Context& context) {
    platform::App& app = context.app;

    setup_notifications(app);
    updates::remove_stale_update_folders(platform::install_dir());
    updates::start_update_check(context.app, context.updates);
    launch_agent::repair_launch_agent();
    if (auto worker = start_notification_worker(context); !worker)
        return worker;
    start_network_daemon(context);

    if (auto window = app.create_main_window(!starts_in_background(app.arguments())); !window)
        return window;

    if (auto timer = updates::start_update_timer(context.app, context.updates); !timer)
        return timer;
    if (auto poll = start_background_poll(app); !poll)
        return poll;
    return {};
}

} // namespace morvessa::shell
