#pragma once

#include "shell/command.h"

namespace morvessa::shell {

// Checks `args` against the command's argument list before the command runs. The error
// names the command and the first key that is missing or of the wrong JSON type.
Result<void> check_arguments(const Command& command, const nlohmann::json& args);

} // namespace morvessa::shell
