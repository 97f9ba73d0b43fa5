#pragma once

// Calls to the desktop's notification server that also tell which peer answered.

#include <functional>
#include <gio/gio.h>
#include <string>
#include <vector>

namespace morvessa::platform::freedesktop {

inline constexpr const char* server_bus_name = "org.freedesktop.Notifications";
inline constexpr const char* server_object_path = "/org/freedesktop/Notifications";
inline constexpr const char* server_interface = "org.freedesktop.Notifications";

// `body` is the reply's parameters and `server` the unique bus name of the peer that
// answered; both are null when the call failed or timed out. Runs on the thread whose
// main context was the default one at the call.
using ServerReply = std::function<void(GVariant* body, const char* server)>;

// `parameters` may be null for a call without arguments; a floating reference is taken.
void call_server(GDBusConnection* connection, const char* method, GVariant* parameters,
                 int timeout_ms, ServerReply reply);

// The texts of a GetCapabilities reply; none when it has another shape.
std::vector<std::string> capabilities_of(GVariant* body);

} // namespace morvessa::platform::freedesktop
