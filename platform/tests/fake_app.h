#pragma once

// An application handle for tests, without a window system. Events sent to the page and
// window requests are recorded; main-thread work waits in a queue the test runs (or runs
// at once); blocking work runs on threads of its own, joined by `wait_for_tasks` and at
// the end.

#include "platform/app.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <utility>

namespace morvessa::testing {

class FakeApp : public platform::App {
public:
    ~FakeApp() override { wait_for_tasks(); }

    bool emit(const std::string& event, const nlohmann::json& payload) override {
        std::lock_guard lock(mutex_);
        events_.emplace_back(event, payload);
        return window;
    }
    std::vector<std::pair<std::string, nlohmann::json>> events() {
        std::lock_guard lock(mutex_);
        return events_;
    }

    Result<void> create_main_window(bool visible) override {
        window = true;
        window_visible = visible;
        return {};
    }
    bool main_window_exists() override { return window; }
    void show_main_window(bool unminimize) override {
        ++shown_;
        window_visible = true;
        unminimized = unminimize;
    }
    int shown_count() const { return shown_; }

    void run_on_main(std::function<void()> work) override {
        if (main_at_once) {
            work();
            return;
        }
        {
            std::lock_guard lock(mutex_);
            main_queue_.push_back(std::move(work));
        }
        wake_.notify_all();
    }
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
    // Runs the main-thread work queued so far, and whatever it queues, without waiting.
    void drain() {
        for (;;) {
            std::function<void()> job;
            {
                std::lock_guard lock(mutex_);
                if (main_queue_.empty())
                    return;
                job = std::move(main_queue_.front());
                main_queue_.pop_front();
            }
            job();
        }
    }

    void spawn_blocking(std::function<void()> work) override {
        std::lock_guard lock(mutex_);
        threads_.emplace_back(std::move(work));
    }
    void wait_for_tasks() {
        // Joined outside the lock: a blocking job may still hand work to the main queue.
        std::vector<std::thread> threads;
        {
            std::lock_guard lock(mutex_);
            threads.swap(threads_);
        }
        for (auto& t : threads)
            t.join();
    }

    const std::vector<std::string>& arguments() const override { return args; }
    void restart() override { restarted = true; }
    void quit() override { quitted = true; }

    std::vector<std::string> args;
    std::atomic<bool> window = false, window_visible = false, unminimized = false;
    std::atomic<bool> restarted = false, quitted = false;
    // Set before the handle is in use.
    bool main_at_once = false;

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> main_queue_;
    std::vector<std::thread> threads_;
    std::vector<std::pair<std::string, nlohmann::json>> events_;
    std::atomic<int> shown_ = 0;
};

} // namespace morvessa::testing
