/*
 * Stands in for the application in tests: events are kept in a list to be read back, and blocking
 * work runs on real threads. One mutex guards both lists, because tasks may emit events while the
 * test reads them. Window calls do nothing.
 */
#pragma once

// An application handle without a window: records the events sent to the page and runs
// blocking tasks on threads of its own, joined by `wait_for_tasks`.

#include "platform/app.h"

#include <mutex>
#include <thread>
#include <utility>

namespace morvessa::network::testkit {

class RecordingApp : public platform::App {
public:
    // Destroying a thread that has not been joined ends the process, and running tasks may still
    // use the members.
    ~RecordingApp() override { wait_for_tasks(); }

    bool emit(const std::string& event, const nlohmann::json& payload) override {
        std::lock_guard lock(mutex_);
        events_.emplace_back(event, payload);
        return true;
    }
    // Returns a copy, so the caller can go through it while tasks add more.
    std::vector<std::pair<std::string, nlohmann::json>> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    Result<void> create_main_window(bool) override { return {}; }
    bool main_window_exists() override { return false; }
    void show_main_window(bool) override {}
    // Runs at once on the calling thread, without holding the mutex.
    void run_on_main(std::function<void()> work) override { work(); }
    void spawn_blocking(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        tasks_.emplace_back(std::move(work));
    }
    void wait_for_tasks() {
        std::vector<std::thread> tasks;
        {
            // The threads are moved out under the lock and joined after it is released. A task
            // that calls `emit` needs the same mutex, so joining while holding it would deadlock.
            std::lock_guard lock(mutex_);
            tasks.swap(tasks_);
        }
        for (auto& task : tasks)
            task.join();
    }
    const std::vector<std::string>& arguments() const override { return arguments_; }
    void restart() override {}
    void quit() override {}

private:
    std::mutex mutex_;
    std::vector<std::pair<std::string, nlohmann::json>> events_;
    std::vector<std::thread> tasks_;
    std::vector<std::string> arguments_;
};

} // namespace morvessa::network::testkit
