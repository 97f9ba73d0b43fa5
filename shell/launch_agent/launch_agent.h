#pragma once

// The launch-at-login back end the running program uses.

#include "platform/launch_agent.h"

#include <memory>

namespace morvessa::launch_agent {

// The platform's back end for an installed program; a copy running from its build folder
// gets one that stays off.
std::unique_ptr<platform::LaunchAgent> system_launch_agent();

// The start-up self-repair of the system's back end.
void repair_launch_agent();

} // namespace morvessa::launch_agent
