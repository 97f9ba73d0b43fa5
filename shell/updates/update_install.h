#pragma once

#include "platform/result.h"

#include <string>

namespace morvessa::shell {
struct Context;
}

namespace morvessa::updates {

// Installs the pending update when it is `version`, then restarts the program after the
// restart delay. Answers the text the page shows.
Result<std::string> install_update(shell::Context& context, const std::string& version);

} // namespace morvessa::updates
