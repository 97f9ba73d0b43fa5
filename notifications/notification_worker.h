#pragma once

// The background notification worker: one thread that polls the assistant server with
// the configuration the page left in the `Worker` slot, announces new mail, schedules
// meeting, task and reminder notices ahead of time, and keeps the widget snapshot fresh.
// It reports nothing; whatever fails is tried again in a later cycle.

#include "notifications/agenda_notices.h"
#include "notifications/marks.h"
#include "notifications/server_client.h"
#include "notifications/worker_config.h"
#include "notifications/worker_environment.h"
#include "platform/result.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::notifications {

// Starts the worker thread on `slot` with the real notification centre; it runs until the
// process ends. Fails only when the thread cannot be created.
Result<void> start(std::shared_ptr<Worker> slot);

class WorkerLoop {
public:
    WorkerLoop(std::shared_ptr<Worker> slot, WorkerEnvironment environment);

    // One cycle: picks up a changed configuration, then permission, mail, schedule and
    // widget passes as they are due.
    void cycle();
    // Sleeps up to a minute in 2-second steps, returning early once the slot changes.
    void pause();
    [[noreturn]] void run();

private:
    // The slot still holds the configuration this step started with.
    bool current(const Config& config) const;
    void mail_pass(const Config& config);
    void schedule_pass(const Config& config);
    Result<void> sync(const Config& config, const std::string& kind,
                      const std::vector<Notice>& list);
    void widget_pass(const Config& config);
    void save(const Config& config);

    std::shared_ptr<Worker> slot_;
    WorkerEnvironment env_;
    ServerClient client_;
    std::optional<Config> last_;
    Marks marks_;
    std::int64_t last_schedule_ = 0; // last completed schedule pass, 0 = never
    std::int64_t last_widget_ = 0;   // last widget pass, 0 = never
    bool permitted_ = false;         // permission obtained for the current configuration
};

} // namespace morvessa::notifications
