#pragma once

// An application handle for tests: records window requests and runs main-loop work either
// at once or when the test drains it.

#include "platform/app.h"

#include <deque>
#include <functional>
#include <mutex>

namespace morvessa::testing {

class FakeApp : public platform::App {
public:
    bool emit(const std::string&, const nlohmann::json&) override { return true; }
    // Not marked override: the handle grows while the shell is built.
    Result<void> create_main_window(bool) { return {}; }
    bool main_window_exists() override { return window_exists; }
    void show_main_window(bool unminimize) override {
        std::lock_guard lock(mutex);
        ++shown;
        last_unminimize = unminimize;
    }
    void run_on_main(std::function<void()> work) override {
        if (run_at_once) {
            work();
            return;
        }
        std::lock_guard lock(mutex);
        main_queue.push_back(std::move(work));
    }
    void spawn_blocking(std::function<void()> work) override { work(); }
    const std::vector<std::string>& arguments() const override { return args; }
    void restart() override {}
    void quit() override {}

    // Runs the queued main-loop work in order.
    void drain() {
        for (;;) {
            std::function<void()> work;
            {
                std::lock_guard lock(mutex);
                if (main_queue.empty())
                    return;
                work = std::move(main_queue.front());
                main_queue.pop_front();
            }
            work();
        }
    }

    int shown_count() {
        std::lock_guard lock(mutex);
        return shown;
    }

    bool window_exists = true;
    bool run_at_once = false;
    bool last_unminimize = false;

private:
    std::mutex mutex;
    int shown = 0;
    std::deque<std::function<void()>> main_queue;
    std::vector<std::string> args;
};

} // namespace morvessa::testing
