#include "widget/reload_listener.h"

namespace morvessa::widget {

ReloadListener::ReloadListener(std::function<void()> reload)
    : reload_(std::move(reload)), cancellable_(g_cancellable_new()) {
    g_bus_get(G_BUS_TYPE_SESSION, cancellable_, on_bus, this);
}

ReloadListener::~ReloadListener() {
    g_cancellable_cancel(cancellable_);
    g_object_unref(cancellable_);
    if (connection_ != nullptr) {
        g_dbus_connection_signal_unsubscribe(connection_, subscription_);
        g_object_unref(connection_);
    }
}

void ReloadListener::on_bus(GObject*, GAsyncResult* result, gpointer self) {
    GError* error = nullptr;
    GDBusConnection* connection = g_bus_get_finish(result, &error);
    if (connection == nullptr) {
        // Cancelled means the listener is gone; any other failure leaves the schedule.
        g_error_free(error);
        return;
    }
    auto* listener = static_cast<ReloadListener*>(self);
    // The widget outlives a bus that goes away; it then keeps its own schedule.
    g_dbus_connection_set_exit_on_close(connection, FALSE);
    listener->connection_ = connection;
    listener->subscription_ = g_dbus_connection_signal_subscribe(
        connection, nullptr, reload_interface, reload_signal, reload_path, nullptr,
        G_DBUS_SIGNAL_FLAGS_NONE, on_signal, listener, nullptr);
}

void ReloadListener::on_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*,
                               const gchar*, GVariant*, gpointer self) {
    static_cast<ReloadListener*>(self)->reload_();
}

} // namespace morvessa::widget
