#pragma once

#include "shell/command.h"

namespace morvessa::shell {

// set_launch_at_login and launch_at_login_enabled.
std::vector<Command> launch_agent_commands();

} // namespace morvessa::shell
