#include "shell/updates/update_timer.h"

#include <system_error>

namespace morvessa::updates {

Result<void> UpdateTimer::start(std::chrono::milliseconds period, std::function<bool()> tick) {
    try {
        thread_ = std::thread([this, period, tick = std::move(tick)] {
            std::unique_lock lock(mutex_);
            while (!wake_.wait_for(lock, period, [this] { return stopping_; })) {
                lock.unlock();
                if (!tick())
                    return;
                lock.lock();
            }
        });
    } catch (const std::system_error& e) {
        return fail(e.what());
    }
    return {};
}

void UpdateTimer::stop() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable())
        thread_.join();
}

} // namespace morvessa::updates
