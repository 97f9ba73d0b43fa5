#pragma once

// The background notification worker as the shell sees it: the page's command that hands
// it a configuration, and its start during set-up.

#include "platform/result.h"
#include "shell/command.h"

#include <vector>

namespace morvessa::shell {

struct Context;

// configure_background_notifications.
std::vector<Command> worker_commands();

// Set-up: starts the worker thread on the context's configuration slot.
Result<void> start_notification_worker(Context& context);

} // namespace morvessa::shell
