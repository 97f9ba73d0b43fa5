#pragma once

// A private D-Bus session for one test, optionally with python3-dbusmock's notification
// server on it. The test's own connection reads the server's recorded calls back and sends
// it signals, as a user's click would.

#include <chrono>
#include <gio/gio.h>
#include <optional>
#include <string>
#include <vector>

namespace morvessa::testing {

struct NotifyCall {
    guint32 replaces_id;
    std::string summary;
    std::string body;
    std::vector<std::string> actions;
};

class SessionBusFixture {
public:
    // Starts the bus and, when `capabilities` is given, the notification server with
    // them (space-separated, as the server reports them). Sets DBUS_SESSION_BUS_ADDRESS.
    explicit SessionBusFixture(std::optional<std::string> capabilities);
    ~SessionBusFixture();
    SessionBusFixture(const SessionBusFixture&) = delete;
    SessionBusFixture& operator=(const SessionBusFixture&) = delete;

    bool ready() const { return connection_ != nullptr; }
    GDBusConnection* connection() const { return connection_; }

    // Every Notify the server received, oldest first.
    std::vector<NotifyCall> notify_calls();
    // Names of every method the server received, oldest first.
    std::vector<std::string> method_calls();
    // Waits up to `limit` until at least `count` Notify calls arrived.
    std::vector<NotifyCall> wait_for_notify(size_t count, std::chrono::milliseconds limit);
    // The id the server gave the `index`th Notify call (its ids count from 1).
    guint32 id_of(size_t index);

    // The server emits ActionInvoked for notification `id`.
    void invoke_action(guint32 id, const std::string& action);
    // What a server on a focus-guarding desktop sends just before the click.
    void send_activation_token(guint32 id, const std::string& token);

private:
    void emit_server_signal(const char* signal, guint32 id, const std::string& text);
    GVariant* get_calls();

    int bus_pid_ = -1;
    int server_pid_ = -1;
    std::string dir_;
    GDBusConnection* connection_ = nullptr;
};

} // namespace morvessa::testing
