#pragma once

#include "shell/command.h"

namespace morvessa::shell {

// check_update_now, get_update_status and install_update.
std::vector<Command> update_commands();

} // namespace morvessa::shell
