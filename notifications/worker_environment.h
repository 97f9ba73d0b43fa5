#pragma once

// Everything the worker reaches outside itself apart from the server: the notification
// centre, the widget snapshot, the clock and sleeping. The program uses the real ones;
// tests hand in their own.

#include "platform/result.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::notifications {

struct WorkerEnvironment {
    std::function<Result<void>()> authorize;
    std::function<Result<void>(const std::string& identifier, const std::string& title,
                               const std::string& body, double delay)>
        add;
    std::function<Result<void>(const std::string& prefix, const std::vector<std::string>& keep)>
        remove_stale;
    std::function<bool()> companion_available;
    // None removes the snapshot.
    std::function<void(const std::optional<std::string>& snapshot)> update_companion_snapshot;
    // Unix seconds.
    std::function<std::int64_t()> now;
    std::function<void(std::chrono::milliseconds)> sleep;
};

// The notification centre and companion functions of this module, the system clock and a
// real sleep.
WorkerEnvironment system_environment();

} // namespace morvessa::notifications
