/*
 * Replaces the desktop's centre with public fields that a test sets before a call and reads
 * afterwards. The four operations that take a callback hand it to answer() with the matching
 * field's value, and mode settles what becomes of it. Added requests, withdrawals and the response
 * handler are kept, so a test can compare them or play a user's click through respond.
 */
#pragma once

// A notification centre whose answers the test decides.

#include "platform/notification_center.h"

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace morvessa::testing {

// Answers at once, never (the callback is dropped), or later (held for the test).
class ScriptedCenter : public platform::NotificationCenter {
public:
    enum class Answer { Now, Drop, Hold };

    void request_authorization(std::function<void(bool)> done) override {
        answer(std::move(done), granted);
    }
    void permission(std::function<void(platform::NotificationPermission)> done) override {
        answer(std::move(done), state);
    }
    void add(platform::NotificationRequest request, std::function<void(bool)> done) override {
        {
            // The lock covers only the recording, so the callback runs without it. The request is
            // kept even when accept is false.
            std::lock_guard lock(mutex);
            added.push_back(std::move(request));
        }
        answer(std::move(done), accept);
    }
    void pending(std::function<void(std::vector<std::string>)> done) override {
        answer(std::move(done), listed);
    }
    void withdraw(std::vector<std::string> identifiers) override {
        withdrawn.push_back(std::move(identifiers));
    }
    void set_response_handler(ResponseHandler handler) override { respond = std::move(handler); }

    Answer mode = Answer::Now;
    bool granted = true;
    platform::NotificationPermission state = platform::NotificationPermission::Authorized;
    bool accept = true;
    std::vector<std::string> listed;

    std::mutex mutex;
    std::vector<platform::NotificationRequest> added;
    std::vector<std::vector<std::string>> withdrawn;
    ResponseHandler respond;
    // Room for one answer: a second held call replaces the first.
    std::function<void()> held;

private:
    template <class F, class T> void answer(F done, T value) {
        // With Drop neither branch runs, and done is destroyed unanswered on return.
        if (mode == Answer::Now)
            done(value);
        else if (mode == Answer::Hold)
            held = [done, value] { done(value); };
    }
};

} // namespace morvessa::testing
