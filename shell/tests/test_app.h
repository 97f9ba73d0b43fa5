#pragma once

// An application handle for tests: "main thread" work is queued and run by the test,
// blocking work runs on real threads, and emitted events are recorded.

#include "platform/app.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

namespace morvessa::testing {

class TestApp : public platform::App {
public:
    ~TestApp() override {
        // Joined outside the lock: a blocking job may still hand work to the main queue.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads)
            t.join();
    }

    bool emit(const std::string& event, const nlohmann::json& payload) override {
        std::lock_guard lock(mutex_);
        events.emplace_back(event, payload);
        return window;
    }
    Result<void> create_main_window(bool visible) override {
        window = true;
        window_visible = visible;
        return {};
    }
    bool main_window_exists() override { return window; }
    void show_main_window(bool unminimize) override {
        window_visible = true;
        unminimized = unminimize;
    }
    void run_on_main(std::function<void()> work) override {
        {
            std::lock_guard lock(mutex_);
            main_queue_.push_back(std::move(work));
        }
        wake_.notify_all();
    }
    void spawn_blocking(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(work));
    }
    const std::vector<std::string>& arguments() const override { return args; }
    void restart() override { restarted = true; }
    void quit() override { quitted = true; }

    // Runs queued main-thread work until `count` jobs ran (waiting up to five seconds).
    bool run_main_jobs(size_t count = 1) {
        for (size_t i = 0; i < count; ++i) {
            std::function<void()> job;
            {
                std::unique_lock lock(mutex_);
                if (!wake_.wait_for(lock, std::chrono::seconds(5),
                                    [&] { return !main_queue_.empty(); }))
                    return false;
                job = std::move(main_queue_.front());
                main_queue_.pop_front();
            }
            job();
        }
        return true;
    }

    std::vector<std::string> args;
    std::vector<std::pair<std::string, nlohmann::json>> events;
    std::atomic<bool> window = false, window_visible = false, unminimized = false;
    std::atomic<bool> restarted = false, quitted = false;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> main_queue_;
    std::vector<std::thread> threads_;
};

} // namespace morvessa::testing
