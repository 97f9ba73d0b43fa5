#pragma once

// A one-value channel for waiting on a completion callback with a deadline. The sending
// end may fire late (the value is then dropped) or be destroyed without firing (the wait
// ends at once).

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>

namespace morvessa::notifications {

template <class T> class OneShot {
public:
    // The sending end, to hand to the callback-taking call. Only its first value counts.
    std::function<void(T)> sender() {
        auto end = std::make_shared<SendingEnd>(state_);
        return [end](T value) { end->send(std::move(value)); };
    }

    // Waits until a value arrives, every sending end is gone, or `deadline` passed.
    std::optional<T> receive(std::chrono::steady_clock::duration deadline) {
        std::unique_lock lock(state_->mutex);
        state_->changed.wait_for(lock, deadline,
                                 [&] { return state_->value || state_->senders == 0; });
        return std::move(state_->value);
    }

private:
    struct State {
        std::mutex mutex;
        std::condition_variable changed;
        std::optional<T> value;
        int senders = 0;
    };

    struct SendingEnd {
        explicit SendingEnd(std::shared_ptr<State> state) : state(std::move(state)) {
            std::lock_guard lock(this->state->mutex);
            ++this->state->senders;
        }
        ~SendingEnd() {
            std::lock_guard lock(state->mutex);
            --state->senders;
            state->changed.notify_all();
        }
        void send(T value) {
            std::lock_guard lock(state->mutex);
            if (!state->value)
                state->value = std::move(value);
            state->changed.notify_all();
        }
        std::shared_ptr<State> state;
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
};

} // namespace morvessa::notifications
