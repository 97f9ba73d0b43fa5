#pragma once

#include "shell/command.h"

namespace morvessa::shell {

// Every command the page can invoke, gathered from the subsystems that own them.
std::vector<Command> command_table();

} // namespace morvessa::shell
