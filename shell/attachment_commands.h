#pragma once

#include "shell/command.h"

namespace morvessa::shell {

// open_attachment.
std::vector<Command> attachment_commands();

} // namespace morvessa::shell
