#pragma once

// The thread behind the periodic update checks. The program never stops it; stopping exists
// so that whoever owns the application handle can end the thread before the handle goes.

#include "platform/result.h"

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>

namespace morvessa::updates {

class UpdateTimer {
public:
    UpdateTimer() = default;
    UpdateTimer(const UpdateTimer&) = delete;
    UpdateTimer& operator=(const UpdateTimer&) = delete;
    ~UpdateTimer() { stop(); }

    // Runs `tick` every `period`, the first time one period after the start, until `tick`
    // answers false or the timer is stopped.
    Result<void> start(std::chrono::milliseconds period, std::function<bool()> tick);
    // Wakes the thread at once and waits for it to end.
    void stop();

private:
    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::thread thread_;
};

} // namespace morvessa::updates
