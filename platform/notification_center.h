#pragma once

// The desktop's notification centre as the program sees it: permission, requests that are
// delivered after a delay, the list of requests still waiting, their withdrawal, and the
// user's response to a shown notification. Every call returns at once; its completion
// runs later, at most once, on a thread of the centre's choosing (possibly never, so
// callers that wait must bound the wait themselves).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace morvessa::platform {

enum class NotificationPermission {
    NotDetermined,
    Denied,
    Authorized,
};

struct NotificationRequest {
    // The only handle on the request: adding another request with the same identifier
    // replaces the pending one (and the notification already shown for it).
    std::string identifier;
    std::string title;
    std::string body;
    // Seconds from now until delivery; the centre delivers no sooner than one second.
    double delay = 1.0;
};

// The action key reported when the user clicks the notification itself.
inline constexpr std::string_view default_notification_action = "default";

class NotificationCenter {
public:
    virtual ~NotificationCenter() = default;

    // Asks for permission to show notifications; `done` receives whether it was granted.
    virtual void request_authorization(std::function<void(bool granted)> done) = 0;
    virtual void permission(std::function<void(NotificationPermission)> done) = 0;

    // `done` receives whether the centre accepted the request.
    virtual void add(NotificationRequest request, std::function<void(bool accepted)> done) = 0;
    // Identifiers of the requests not yet delivered, in the order they were added.
    virtual void pending(std::function<void(std::vector<std::string> identifiers)> done) = 0;
    // Withdraws the pending requests with these identifiers; others are untouched, and
    // notifications already delivered stay.
    virtual void withdraw(std::vector<std::string> identifiers) = 0;

    // Called with the request's identifier and the action key whenever the user acts on a
    // notification this centre delivered. Replaces any earlier handler.
    using ResponseHandler =
        std::function<void(const std::string& identifier, const std::string& action)>;
    virtual void set_response_handler(ResponseHandler handler) = 0;
};

} // namespace morvessa::platform
