/*
 * Gives a test its own session bus and, on request, a python-dbusmock notification server on it.
 * The constructor writes a bus configuration, starts the daemon, publishes its address in the
 * environment, starts the server and finally opens a connection of its own. That connection is
 * used to read the mock's call log, which notify_calls() turns into plain structs, and to make the
 * mock emit signals as if a user had clicked. The destructor takes everything down again. Setup
 * can stop early, so tests check ready() before using the rest.
 */
#include "platform/freedesktop/tests/session_bus_fixture.h"

#include "platform/process.h"

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <thread>

namespace morvessa::testing {
namespace {

constexpr const char* server_path = "/org/freedesktop/Notifications";

// The guard matters: kill() with 0 signals the caller's whole process group, and with -1 every
// process it may signal.
void stop(int pid) {
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    // Reaps our own child; the forked bus daemon is not ours and is reaped by init.
    ::waitpid(pid, nullptr, 0);
}

} // namespace

SessionBusFixture::SessionBusFixture(std::optional<std::string> capabilities) {
    // A writable array, because mkdtemp() replaces the six X characters in place.
    char pattern[] = "/tmp/morvessa-bus-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    // No service folders: nothing is started on demand, so a missing server stays missing.
    std::ofstream(dir_ + "/bus.conf")
        << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\" "
           "\"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
           "<busconfig><type>session</type><listen>unix:dir="
        << dir_
        << "</listen><auth>EXTERNAL</auth><policy context=\"default\">"
           "<allow send_destination=\"*\" eavesdrop=\"true\"/><allow eavesdrop=\"true\"/>"
           "<allow own=\"*\"/></policy></busconfig>\n";
    // The configuration is complete on disk by now, since the temporary stream above closed at the
    // end of its statement. With --fork the started process exits once the daemon is in the
    // background, so run_process() can return; the address and pid come through its standard
    // output.
    auto bus =
        platform::run_process({{"/usr/bin/dbus-daemon", "--config-file=" + dir_ + "/bus.conf",
                                "--fork", "--print-address=1", "--print-pid=1"},
                               "",
                               std::chrono::seconds(10),
                               {}});
    if (!bus || bus->exit_code != 0)
        return;
    std::istringstream lines(bus->out);
    std::string address;
    // The address is printed first and the pid second, and neither contains spaces, so two
    // extractions split them.
    lines >> address >> bus_pid_;
    ::setenv("DBUS_SESSION_BUS_ADDRESS", address.c_str(), 1);

    // The server finds the bus through the variable set just above, so it cannot be started
    // earlier. The capabilities go in as one string separated by spaces, such as "body actions".
    if (capabilities) {
        auto server = platform::spawn_detached({"/usr/bin/python3", "-m", "dbusmock", "--session",
                                                "--template", "notification_daemon", "-p",
                                                "{\"capabilities\": \"" + *capabilities + "\"}"},
                                               dir_ + "/server.log");
        if (!server)
            return;
        // Stored before the wait, so that the destructor also stops a server that never took its
        // name.
        server_pid_ = *server;
        // A started process does not own its bus name yet, and calls made too soon would fail.
        // gdbus gives up after 20 seconds, before the outer limit of 25 would cut it off.
        auto waited = platform::run_process({{"/usr/bin/gdbus", "wait", "--session", "--timeout",
                                              "20", "org.freedesktop.Notifications"},
                                             "",
                                             std::chrono::seconds(25),
                                             {}});
        if (!waited || waited->exit_code != 0)
            return;
    }
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, nullptr);
}

// Goes from the users of the bus to the bus itself: the connection, the server, the daemon, and
// last the folder with its socket and log.
SessionBusFixture::~SessionBusFixture() {
    if (connection_ != nullptr) {
        g_dbus_connection_close_sync(connection_, nullptr, nullptr);
        g_object_unref(connection_);
    }
    stop(server_pid_);
    if (bus_pid_ > 0)
        ::kill(bus_pid_, SIGTERM);
    // The error code overload reports failure without throwing, which a destructor must not do.
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
    ::unsetenv("DBUS_SESSION_BUS_ADDRESS");
}

// Fetches the mock's log as an array of timestamp, method name and arguments, each argument boxed
// in a variant. Returns null when the call fails or the reply has another type; otherwise the
// caller must unref the result.
GVariant* SessionBusFixture::get_calls() {
    return g_dbus_connection_call_sync(connection_, "org.freedesktop.Notifications", server_path,
                                       "org.freedesktop.DBus.Mock", "GetCalls", nullptr,
                                       G_VARIANT_TYPE("(a(tsav))"), G_DBUS_CALL_FLAGS_NONE, 5000,
                                       nullptr, nullptr);
}

std::vector<std::string> SessionBusFixture::method_calls() {
    std::vector<std::string> names;
    GVariant* calls = get_calls();
    if (calls == nullptr)
        return names;
    GVariantIter* iter;
    const gchar* method;
    g_variant_get(calls, "(a(tsav))", &iter);
    // The null places skip the timestamp and the arguments. The name is lent from `calls`, so it
    // is copied before that is released.
    while (g_variant_iter_next(iter, "(t&s@av)", nullptr, &method, nullptr))
        names.emplace_back(method);
    g_variant_iter_free(iter);
    g_variant_unref(calls);
    return names;
}

// Picks the Notify calls out of the log, in log order. Their eight arguments are the application
// name, replaced id, icon, summary, body, actions, hints and timeout, hence the indexes 1, 3, 4
// and 5 below.
std::vector<NotifyCall> SessionBusFixture::notify_calls() {
    std::vector<NotifyCall> found;
    GVariant* calls = get_calls();
    if (calls == nullptr)
        return found;
    GVariantIter* iter;
    const gchar* method;
    GVariant* args;
    g_variant_get(calls, "(a(tsav))", &iter);
    while (g_variant_iter_next(iter, "(t&s@av)", nullptr, &method, &args)) {
        if (std::string(method) == "Notify" && g_variant_n_children(args) == 8) {
            // Opens the variant box around argument `i`. The result is a new reference, which the
            // caller must release.
            auto arg = [&](size_t i) {
                GVariant* boxed = g_variant_get_child_value(args, i);
                GVariant* value = g_variant_get_variant(boxed);
                g_variant_unref(boxed);
                return value;
            };
            NotifyCall call;
            GVariant* v = arg(1);
            call.replaces_id = g_variant_get_uint32(v);
            g_variant_unref(v);
            v = arg(3);
            call.summary = g_variant_get_string(v, nullptr);
            g_variant_unref(v);
            v = arg(4);
            call.body = g_variant_get_string(v, nullptr);
            g_variant_unref(v);
            v = arg(5);
            gsize n = 0;
            // Only the array is allocated here; the strings still belong to `v`. So the array is
            // freed with g_free() and `v` is released after the strings are copied.
            const gchar** actions = g_variant_get_strv(v, &n);
            for (gsize i = 0; i < n; ++i)
                call.actions.emplace_back(actions[i]);
            g_free(actions);
            g_variant_unref(v);
            found.push_back(std::move(call));
        }
        // "@av" hands out a new reference on each round, also for calls that are not Notify.
        g_variant_unref(args);
    }
    g_variant_iter_free(iter);
    g_variant_unref(calls);
    return found;
}

// Asks the server every 50 milliseconds. At the limit it returns what there is, so the result may
// be shorter than `count`, and callers check the size themselves.
std::vector<NotifyCall> SessionBusFixture::wait_for_notify(size_t count,
                                                           std::chrono::milliseconds limit) {
    auto until = std::chrono::steady_clock::now() + limit;
    for (;;) {
        auto calls = notify_calls();
        if (calls.size() >= count || std::chrono::steady_clock::now() > until)
            return calls;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
}

guint32 SessionBusFixture::id_of(size_t index) {
    // The server counts ids from 1 and reuses the replaced id.
    auto calls = notify_calls();
    guint32 next = 1;
    guint32 id = 0;
    // Replays the server's numbering. Calls with replaces_id 0, 0, 1 get the ids 1, 2, 1: the
    // third reuses the first and leaves the counter alone. The result is 0 when there are no
    // calls.
    for (size_t i = 0; i <= index && i < calls.size(); ++i)
        id = calls[i].replaces_id != 0 ? calls[i].replaces_id : next++;
    return id;
}

// Has the mock emit a signal from the server's own name, so listeners take it for a real one. Both
// signals used here carry an id and a text, hence the fixed signature "us".
void SessionBusFixture::emit_server_signal(const char* signal, guint32 id,
                                           const std::string& text) {
    GVariantBuilder args;
    g_variant_builder_init(&args, G_VARIANT_TYPE("av"));
    g_variant_builder_add(&args, "v", g_variant_new_uint32(id));
    g_variant_builder_add(&args, "v", g_variant_new_string(text.c_str()));
    // Waits for the mock's answer, so signals requested one after another go out in that order.
    // g_variant_new() consumes the builder, which therefore needs no clearing.
    GVariant* reply = g_dbus_connection_call_sync(
        connection_, "org.freedesktop.Notifications", server_path, "org.freedesktop.DBus.Mock",
        "EmitSignal",
        g_variant_new("(sssav)", "org.freedesktop.Notifications", signal, "us", &args), nullptr,
        G_DBUS_CALL_FLAGS_NONE, 5000, nullptr, nullptr);
    if (reply != nullptr)
        g_variant_unref(reply);
}

void SessionBusFixture::invoke_action(guint32 id, const std::string& action) {
    emit_server_signal("ActionInvoked", id, action);
}

void SessionBusFixture::send_activation_token(guint32 id, const std::string& token) {
    emit_server_signal("ActivationToken", id, token);
}

} // namespace morvessa::testing
