/*
 * Runs the polling loop: a cycle adopts the slot's configuration and does the passes that are due,
 * then a pause follows. The cycle works on its own copy of the configuration while the slot may
 * change, so steps ask `current` again before they act for that account. Marks belong to the
 * configuration's scope and are reloaded when a new configuration arrives.
 */
#include "notifications/notification_worker.h"

#include "notifications/widget_snapshot.h"

#include <system_error>
#include <thread>

namespace morvessa::notifications {
namespace {

constexpr std::int64_t kWidgetInterval = 120;
constexpr int kPauseSteps = 30;
constexpr std::chrono::seconds kPauseStep{2};

} // namespace

Result<void> start(std::shared_ptr<Worker> slot) {
    try {
        // The detached thread shares ownership of the slot, so the slot outlives the caller's own
        // pointer.
        std::thread([slot = std::move(slot)] {
            WorkerLoop(slot, system_environment()).run();
        }).detach();
    } catch (const std::system_error& error) {
        return fail(error.what());
    }
    return {};
}

WorkerLoop::WorkerLoop(std::shared_ptr<Worker> slot, WorkerEnvironment environment)
    : slot_(std::move(slot)), env_(std::move(environment)) {}

bool WorkerLoop::current(const Config& config) const {
    return slot_->holds(config);
}

void WorkerLoop::cycle() {
    std::optional<Config> config = slot_->get();
    if (config != last_) {
        // Another account, or none: what the old one scheduled and showed in the widget
        // must not outlive it. The page's own immediate notices have another prefix.
        if (last_ && (!config || config->scope != last_->scope)) {
            (void)env_.remove_stale("morvessa:" + last_->scope + ":", {});
            env_.update_companion_snapshot(std::nullopt);
        }
        if (config)
            marks_ = load_marks(marks_file(config->scope));
        last_ = config;
        last_schedule_ = 0;
        // Zero means never, so a new configuration does not wait out the old one's widget
        // interval.
        last_widget_ = 0;
        permitted_ = false;
    }
    if (!config)
        return;

    // Once the user decided, the centre answers without asking again, so a refusal is
    // simply asked about again next cycle.
    bool permitted = permitted_ || env_.authorize().ok();
    if (permitted) {
        if (current(*config)) {
            mail_pass(*config);
            schedule_pass(*config);
            if (current(*config))
                save(*config);
        }
        permitted_ = true;
    }
    // Outside the permission test, so the widget is refreshed even when notifications are refused.
    widget_pass(*config);
}

void WorkerLoop::pause() {
    for (int step = 0; step < kPauseSteps; ++step) {
        env_.sleep(kPauseStep);
        // last_ is what the previous cycle used, so a change made while that cycle ran ends the
        // pause after its first step.
        if (slot_->get() != last_)
            return;
    }
}

void WorkerLoop::run() {
    for (;;) {
        cycle();
        pause();
    }
}

void WorkerLoop::widget_pass(const Config& config) {
    std::int64_t now = env_.now();
    if (last_widget_ != 0 && now - last_widget_ < kWidgetInterval)
        return;
    if (!current(config) || !env_.companion_available())
        return;
    // Set before the request, so a failed one also waits 120 seconds. An unavailable widget
    // returns above without moving it and is looked for again next cycle.
    last_widget_ = now;
    auto dashboard = client_.get(config, "/api/dashboard");
    if (!dashboard)
        return;
    auto snapshot = widget_snapshot(*dashboard, now);
    // The slot may have changed during the request; without this test the old account's data could
    // reach the widget.
    if (snapshot && current(config))
        env_.update_companion_snapshot(snapshot->dump());
}

void WorkerLoop::save(const Config& config) {
    save_marks(marks_, marks_file(config.scope), env_.now());
}

} // namespace morvessa::notifications
