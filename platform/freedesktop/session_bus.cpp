#include "platform/freedesktop/session_bus.h"

#include <mutex>

namespace morvessa::platform::freedesktop {
namespace {

gboolean run_work(gpointer data) {
    (*static_cast<std::function<void()>*>(data))();
    return G_SOURCE_REMOVE;
}

void free_work(gpointer data) {
    delete static_cast<std::function<void()>*>(data);
}

} // namespace

std::shared_ptr<SessionBus> SessionBus::shared() {
    static std::mutex mutex;
    static std::weak_ptr<SessionBus> current;
    std::lock_guard lock(mutex);
    auto bus = current.lock();
    if (!bus) {
        bus = std::make_shared<SessionBus>();
        current = bus;
    }
    return bus;
}

SessionBus::SessionBus() : context_(g_main_context_new()), loop_(g_main_loop_new(context_, FALSE)) {
    thread_ = std::thread([context = g_main_context_ref(context_), loop = g_main_loop_ref(loop_)] {
        g_main_context_push_thread_default(context);
        g_main_loop_run(loop);
        // GDBus hands back finished calls and released subscriptions as idle work on this
        // context; run what is left so nothing they own is lost.
        while (g_main_context_iteration(context, FALSE)) {
        }
        g_main_context_pop_thread_default(context);
        g_main_loop_unref(loop);
        g_main_context_unref(context);
    });
}

SessionBus::~SessionBus() {
    post([this] {
        if (connection_ != nullptr) {
            // Calls still waiting for an answer now fail, and their replies land here.
            g_dbus_connection_close_sync(connection_, nullptr, nullptr);
            g_object_unref(connection_);
        }
        connection_ = nullptr;
        g_main_loop_quit(loop_);
    });
    thread_.join();
    g_main_loop_unref(loop_);
    g_main_context_unref(context_);
}

void SessionBus::post(std::function<void()> work) {
    // An idle source (rather than g_main_context_invoke) keeps posted work in order even
    // when it is posted from the bus thread itself.
    GSource* source = g_idle_source_new();
    g_source_set_priority(source, G_PRIORITY_DEFAULT);
    g_source_set_callback(source, run_work, new std::function<void()>(std::move(work)), free_work);
    g_source_attach(source, context_);
    g_source_unref(source);
}

void SessionBus::with_connection(std::function<void(GDBusConnection*)> use) {
    if (connection_ != nullptr && !g_dbus_connection_is_closed(connection_)) {
        use(connection_);
        return;
    }
    waiting_.push_back(std::move(use));
    if (connecting_)
        return;
    connecting_ = true;
    if (connection_ != nullptr) {
        g_object_unref(connection_);
        connection_ = nullptr;
    }
    gchar* address = g_dbus_address_get_for_bus_sync(G_BUS_TYPE_SESSION, nullptr, nullptr);
    if (address == nullptr) {
        finish_connecting(nullptr);
        return;
    }
    // A private connection: its signals and replies arrive on this thread's main loop,
    // whatever the rest of the program does with the shared one.
    g_dbus_connection_new_for_address(
        address,
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, on_connected, this);
    g_free(address);
}

void SessionBus::on_connected(GObject*, GAsyncResult* result, gpointer self) {
    // Runs on the bus thread before the destructor's final work, so `self` is alive.
    GDBusConnection* connection = g_dbus_connection_new_for_address_finish(result, nullptr);
    static_cast<SessionBus*>(self)->finish_connecting(connection);
}

void SessionBus::finish_connecting(GDBusConnection* connection) {
    connecting_ = false;
    if (connection != nullptr)
        g_dbus_connection_set_exit_on_close(connection, FALSE);
    connection_ = connection;
    auto waiting = std::move(waiting_);
    waiting_.clear();
    for (auto& use : waiting)
        use(connection_);
}

} // namespace morvessa::platform::freedesktop
