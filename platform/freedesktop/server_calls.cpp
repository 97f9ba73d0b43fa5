/*
 * Sends a method call to the notification server without blocking and hands the answer to a
 * callback. call_server() moves the callback to the heap and passes it through GIO as user data;
 * on_reply() takes it back, runs it once and frees it. Whole messages are used instead of a plain
 * GDBus call because the message also carries the sender's name. capabilities_of() can then unpack
 * the body of a capabilities reply.
 */
#include "platform/freedesktop/server_calls.h"

#include <memory>

namespace morvessa::platform::freedesktop {
namespace {

void on_reply(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<ServerReply> reply(static_cast<ServerReply*>(data));
    GDBusMessage* message = g_dbus_connection_send_message_with_reply_finish(
        G_DBUS_CONNECTION(source), result, nullptr);
    if (message == nullptr) {
        (*reply)(nullptr, nullptr);
        return;
    }
    // An error reply arrives as an ordinary message rather than a null one, so its type has to be
    // checked separately.
    if (g_dbus_message_get_message_type(message) == G_DBUS_MESSAGE_TYPE_ERROR)
        (*reply)(nullptr, nullptr);
    else
        (*reply)(g_dbus_message_get_body(message), g_dbus_message_get_sender(message));
    // The body and sender belong to the message, so a callback that needs them later must copy or
    // reference them before it returns.
    g_object_unref(message);
}

} // namespace

void call_server(GDBusConnection* connection, const char* method, GVariant* parameters,
                 int timeout_ms, ServerReply reply) {
    GDBusMessage* message = g_dbus_message_new_method_call(server_bus_name, server_object_path,
                                                           server_interface, method);
    if (parameters != nullptr)
        g_dbus_message_set_body(message, parameters);
    g_dbus_connection_send_message_with_reply(connection, message, G_DBUS_SEND_MESSAGE_FLAGS_NONE,
                                              timeout_ms, nullptr, nullptr, on_reply,
                                              new ServerReply(std::move(reply)));
    g_object_unref(message);
}

std::vector<std::string> capabilities_of(GVariant* body) {
    std::vector<std::string> capabilities;
    if (body == nullptr || !g_variant_is_of_type(body, G_VARIANT_TYPE("(as)")))
        return capabilities;
    GVariantIter* iter;
    const gchar* capability;
    g_variant_get(body, "(as)", &iter);
    // "&s" lends a pointer into `body`; emplace_back makes the copy that outlives it.
    while (g_variant_iter_next(iter, "&s", &capability))
        capabilities.emplace_back(capability);
    g_variant_iter_free(iter);
    return capabilities;
}

} // namespace morvessa::platform::freedesktop
