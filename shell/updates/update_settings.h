#pragma once

// How the program checks for updates: the updater's packaged configuration and the
// program's own timings.

#include "shell/updates/updater.h"

#include <array>
#include <chrono>

namespace morvessa::updates {

struct UpdateSettings {
    UpdaterConfig updater = packaged_updater_config();
    // The wait before retrying a failed automatic check, by the attempt that failed;
    // later attempts are not retried.
    std::array<std::chrono::milliseconds, 2> retry_delays{std::chrono::seconds(15),
                                                          std::chrono::seconds(60)};
    std::chrono::milliseconds check_period = std::chrono::hours(6);
    std::chrono::milliseconds restart_delay = std::chrono::seconds(2);
};

} // namespace morvessa::updates
