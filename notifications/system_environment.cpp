/*
 * Connects the worker's replaceable hooks to the real notification centre, companion widget, clock
 * and thread sleep. The lambdas capture nothing and only forward, so whatever state exists lives
 * behind the functions they call.
 */
#include "notifications/companions.h"
#include "notifications/system_notifications.h"
#include "notifications/worker_environment.h"

#include <thread>

namespace morvessa::notifications {

WorkerEnvironment system_environment() {
    WorkerEnvironment environment;
    environment.authorize = [] { return authorize(); };
    environment.add = [](const std::string& identifier, const std::string& title,
                         const std::string& body,
                         double delay) { return add(identifier, title, body, delay); };
    environment.remove_stale = [](const std::string& prefix, const std::vector<std::string>& keep) {
        return remove_stale(prefix, keep);
    };
    environment.companion_available = [] { return companion_available(); };
    // The worker reports nothing; a snapshot that cannot be written is retried next pass.
    environment.update_companion_snapshot = [](const std::optional<std::string>& snapshot) {
        (void)update_companion_snapshot(snapshot);
    };
    // Wall-clock time is needed because notices carry Unix moments; a steady clock has no such
    // epoch. The cast drops the fraction of a second.
    environment.now = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // This blocks the thread that calls it for at least the whole duration.
    environment.sleep = [](std::chrono::milliseconds duration) {
        std::this_thread::sleep_for(duration);
    };
    return environment;
}

} // namespace morvessa::notifications
