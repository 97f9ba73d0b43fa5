#pragma once

// What the update checks and the install share for the life of the program: the pending
// update, how to check, and the thread of the periodic checks.

#include "shell/updates/pending_update.h"
#include "shell/updates/update_settings.h"
#include "shell/updates/update_timer.h"

namespace morvessa::updates {

struct UpdateState {
    PendingUpdate pending;
    UpdateSettings settings;
    UpdateTimer timer;
};

} // namespace morvessa::updates
