#pragma once

// The page's commands for system notifications and the Today widget's snapshot.

#include "shell/command.h"

#include <vector>

namespace morvessa::shell {

std::vector<Command> notification_commands();

} // namespace morvessa::shell
