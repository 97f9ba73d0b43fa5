#pragma once

// The page's commands for the private network: enrollment, the remembered server, the
// peers, and the bridge to one of them.

#include "shell/command.h"

#include <vector>

namespace morvessa::shell {

std::vector<Command> network_commands();

// Set-up: starts the network daemon unless its proxy already answers, and keeps the
// handle of a started one in the context.
void start_network_daemon(Context& context);

} // namespace morvessa::shell
