/*
 * Plays the notification centre in memory, answering through the given callback before the call
 * returns. An accepted request goes into two separate lists, a record of additions and the set
 * still pending, so emptying the record leaves the pending ones alone and delivery or withdrawal
 * leaves the record alone. One mutex guards both lists and the authorization count. The clock has
 * to be set before the first add or delivery, because due times are computed from it.
 */
#pragma once

// A notification centre that keeps its requests pending until the test delivers them, as
// the desktop's centre does: an add with a known identifier replaces the pending request,
// withdrawal removes pending requests only.

#include "platform/notification_center.h"

#include <algorithm>
#include <cstdint>
#include <functional>
#include <mutex>
#include <set>

namespace morvessa::testing {

class RecordingCenter : public platform::NotificationCenter {
public:
    void request_authorization(std::function<void(bool)> done) override {
        // The answer is taken under the lock and passed on after its release. The mutex is not
        // recursive, so a callback that calls the centre again would otherwise deadlock.
        bool answer;
        {
            std::lock_guard lock(mutex_);
            ++authorizations_;
            answer = granted;
        }
        done(answer);
    }
    void permission(std::function<void(platform::NotificationPermission)> done) override {
        done(granted ? platform::NotificationPermission::Authorized
                     : platform::NotificationPermission::Denied);
    }
    void add(platform::NotificationRequest request, std::function<void(bool)> done) override {
        bool accepted;
        {
            std::lock_guard lock(mutex_);
            accepted = !refused.contains(request.identifier);
            if (accepted) {
                // A copy is recorded here because the request itself is moved into the pending
                // list below, after its identifier has been compared.
                added_.push_back(request);
                std::erase_if(pending_, [&](const Pending& p) {
                    return p.request.identifier == request.identifier;
                });
                // Shorter delays count as one second: a delay of 0 at clock 1000 falls due at
                // 1001, a delay of 30 at 1030.
                double due = static_cast<double>(clock()) + std::max(request.delay, 1.0);
                pending_.push_back({std::move(request), due});
            }
        }
        done(accepted);
    }
    void pending(std::function<void(std::vector<std::string>)> done) override {
        std::vector<std::string> identifiers;
        {
            std::lock_guard lock(mutex_);
            for (const auto& p : pending_)
                identifiers.push_back(p.request.identifier);
        }
        done(std::move(identifiers));
    }
    // Identifiers that are not pending are ignored, and withdrawn requests still show up in
    // take_added().
    void withdraw(std::vector<std::string> identifiers) override {
        std::lock_guard lock(mutex_);
        std::erase_if(pending_, [&](const Pending& p) {
            return std::find(identifiers.begin(), identifiers.end(), p.request.identifier) !=
                   identifiers.end();
        });
    }
    void set_response_handler(ResponseHandler) override {}

    // Every request accepted so far, in order, then forgets them.
    std::vector<platform::NotificationRequest> take_added() {
        std::lock_guard lock(mutex_);
        return std::exchange(added_, {});
    }
    std::vector<std::string> pending_identifiers() {
        std::lock_guard lock(mutex_);
        std::vector<std::string> identifiers;
        for (const auto& p : pending_)
            identifiers.push_back(p.request.identifier);
        return identifiers;
    }
    // Delivers every pending request whose moment came by `clock()`.
    void deliver_due() {
        std::lock_guard lock(mutex_);
        double now = static_cast<double>(clock());
        // A request due exactly now counts as delivered. It just leaves the pending list, and no
        // callback is made.
        std::erase_if(pending_, [&](const Pending& p) { return p.due <= now; });
    }
    int authorizations() {
        std::lock_guard lock(mutex_);
        return authorizations_;
    }

    // Set before the worker runs.
    std::function<std::int64_t()> clock;
    bool granted = true;
    // Identifiers add() answers with false. A refusal changes neither list, so an older pending
    // request with the same identifier stays.
    std::set<std::string> refused;

private:
    struct Pending {
        platform::NotificationRequest request;
        // Moment of delivery in seconds on the scale of clock(), fixed when the request is added.
        double due;
    };

    std::mutex mutex_;
    int authorizations_ = 0;
    std::vector<platform::NotificationRequest> added_;
    std::vector<Pending> pending_;
};

} // namespace morvessa::testing
