#pragma once

#include "shell/command.h"

namespace morvessa::shell {

// Commands whose work exists only in the phone shell. The desktop program accepts them
// so that a page written for both keeps working, and answers with fixed results.
std::vector<Command> phone_only_commands();

} // namespace morvessa::shell
