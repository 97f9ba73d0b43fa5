#pragma once

#include "platform/app.h"
#include "platform/result.h"
#include "shell/updates/update_state.h"

#include <string>

namespace morvessa::updates {

// Installs the pending update when it is `version`, then restarts the program after the
// restart delay. Answers the text the page shows. An installation the package manager owns is
// never replaced.
Result<std::string> install_update(platform::App& app, UpdateState& state,
                                   const std::string& version);

} // namespace morvessa::updates
