/*
 * Runs posted jobs on threads that share one queue under `mutex_`. `post` adds a job and wakes one
 * worker; the destructor sets `stopping_`, wakes them all and joins them. A worker leaves only
 * when the queue is empty, so jobs already queued still run.
 */
#include "platform/thread_pool.h"

namespace morvessa::platform {

ThreadPool::ThreadPool(unsigned workers) {
    // Zero workers becomes one, since otherwise posted jobs would never run.
    for (unsigned i = 0; i < (workers == 0 ? 1 : workers); ++i)
        threads_.emplace_back([this] { work(); });
}

ThreadPool::~ThreadPool() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_)
        t.join();
}

void ThreadPool::post(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void ThreadPool::work() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (jobs_.empty())
                return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // The lock is released here, so a job may call `post` itself. It must not throw: an
        // exception leaving a thread's function ends the process.
        job();
    }
}

} // namespace morvessa::platform
