#pragma once

// The one update the program has found and may install, and the flag that keeps checks
// and a second install away while an install runs.

#include "shell/updates/manifest.h"

#include <atomic>
#include <mutex>
#include <optional>

namespace morvessa::updates {

struct PendingUpdate {
    std::mutex mutex;
    std::optional<Release> slot; // guarded by `mutex`, held only to read or swap it
    // Set when an install is accepted; cleared when it fails, kept after a success until
    // the restart.
    std::atomic<bool> installing{false};
};

} // namespace morvessa::updates
