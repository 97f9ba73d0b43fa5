#pragma once

// A thread running its own GLib main loop with a private connection to the session bus.
// Everything that touches the connection runs on that thread, so callers on the program's
// main thread never wait for the bus.

#include <functional>
#include <gio/gio.h>
#include <memory>
#include <thread>
#include <vector>

namespace morvessa::platform::freedesktop {

class SessionBus {
public:
    // One per process while anybody holds it.
    static std::shared_ptr<SessionBus> shared();

    SessionBus();
    // Runs the work posted so far, then stops the thread. Must not run on the bus thread.
    ~SessionBus();
    SessionBus(const SessionBus&) = delete;
    SessionBus& operator=(const SessionBus&) = delete;

    // Runs `work` on the bus thread, after the work posted before it.
    void post(std::function<void()> work);

    // Bus thread only: runs `use` with the open connection, connecting first when there is
    // none (again after the bus closed it); with null when the bus cannot be reached.
    void with_connection(std::function<void(GDBusConnection*)> use);

    GMainContext* context() const { return context_; }

private:
    static void on_connected(GObject* source, GAsyncResult* result, gpointer self);
    void finish_connecting(GDBusConnection* connection);

    GMainContext* context_;
    GMainLoop* loop_;
    std::thread thread_;

    // Bus thread only.
    GDBusConnection* connection_ = nullptr;
    bool connecting_ = false;
    std::vector<std::function<void(GDBusConnection*)>> waiting_;
};

} // namespace morvessa::platform::freedesktop
