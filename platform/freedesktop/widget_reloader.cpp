#include "platform/freedesktop/session_bus.h"
#include "platform/freedesktop/widget_reload_signal.h"
#include "platform/session_services.h"

namespace morvessa::platform::freedesktop {
namespace {

class SignalReloader : public WidgetReloader {
public:
    SignalReloader() : bus_(SessionBus::shared()) {}

    void reload() override {
        bus_->post([bus = bus_.get()] {
            bus->with_connection([](GDBusConnection* connection) {
                // A broadcast: every running widget hears it; none is fine.
                if (connection != nullptr)
                    g_dbus_connection_emit_signal(connection, nullptr, widget_reload_path,
                                                  widget_reload_interface, widget_reload_signal,
                                                  nullptr, nullptr);
            });
        });
    }

private:
    std::shared_ptr<SessionBus> bus_;
};

} // namespace

} // namespace morvessa::platform::freedesktop

namespace morvessa::platform {

// A broadcast of the signal the widget listens to on the session bus.
std::shared_ptr<WidgetReloader> create_widget_reloader() {
    return std::make_shared<freedesktop::SignalReloader>();
}

} // namespace morvessa::platform
