#pragma once

// What the update checks and the install share for the life of the program: the pending
// update and how to check.

#include "shell/updates/pending_update.h"
#include "shell/updates/update_settings.h"

namespace morvessa::updates {

struct UpdateState {
    PendingUpdate pending;
    UpdateSettings settings;
};

} // namespace morvessa::updates
