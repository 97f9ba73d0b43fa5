#pragma once

#include "platform/result.h"

namespace morvessa::shell {

struct Context;

// Runs once on the main thread when the shell is ready: starts the background services,
// creates the window "main" and starts the timer threads.
Result<void> setup(Context& context);

} // namespace morvessa::shell
