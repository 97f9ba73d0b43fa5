#pragma once

#include "platform/app.h"

namespace morvessa::shell {

// Sends the page "background-poll" once a minute, the first a minute after start, for as
// long as the window "main" exists.
Result<void> start_background_poll(platform::App& app);

} // namespace morvessa::shell
