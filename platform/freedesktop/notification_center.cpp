// The notification centre on org.freedesktop.Notifications. The desktop's notification
// server shows notifications at once only, so delivery at a later moment is kept here:
// pending requests wait in a file-backed list and a wall-clock alarm delivers them.

#include "platform/activation_token.h"
#include "platform/freedesktop/pending_requests.h"
#include "platform/freedesktop/server_calls.h"
#include "platform/freedesktop/session_bus.h"
#include "platform/freedesktop/wall_clock_alarm.h"
#include "platform/paths.h"
#include "platform/session_services.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace morvessa::platform::freedesktop {
namespace {

// Each stays inside the wait of the bridge above (60 s and 10 s), so the bridge always
// hears an answer.
constexpr int authorize_timeout_ms = 50'000;
constexpr int call_timeout_ms = 8'000;
// Keeps the moment representable for the alarm.
constexpr double longest_delay = 1e9;

// Wall-clock time, since moments saved in the file must still mean the same after a restart:
// 1700000000500000 microseconds becomes 1700000000.5.
double now_seconds() {
    return static_cast<double>(g_get_real_time()) / 1e6;
}

std::optional<std::filesystem::path> pending_file() {
    auto dir = support_dir();
    if (!dir)
        return std::nullopt;
    return *dir / "pending-notifications.json";
}

// The program's icon beside the notice, when the installation carries it.
std::string app_icon() {
    std::error_code ec;
    auto icon = resources_dir() / "morvessa.png";
    return std::filesystem::exists(icon, ec) ? icon.string() : std::string();
}

// D-Bus strings must be valid UTF-8. Bytes that are not, such as a lone 0xFF, become U+FFFD, so
// the rest of the text still gets through.
std::string valid_utf8(const std::string& text) {
    gchar* valid = g_utf8_make_valid(text.data(), static_cast<gssize>(text.size()));
    std::string result(valid);
    g_free(valid);
    return result;
}

// Lives on the bus thread, which is why its fields have no lock. A request goes from add into
// requests_, the alarm calls deliver_due, and show and notify pass it to the server; remember then
// records the id so that handle_signal can trace a click back to the identifier. Callbacks that
// wait for the bus hold weak pointers, so a late reply does not keep the object alive.
class Core : public std::enable_shared_from_this<Core> {
public:
    explicit Core(SessionBus& bus)
        : bus_(bus), alarm_(bus.context(), [this] { deliver_due(); }), requests_(pending_file()) {}

    ~Core() { unsubscribe(); }

    // Bus thread only, from here on.

    void start() {
        // Requests whose moment passed while the program was not running go out now.
        arm();
        when_connected([](Core& self, GDBusConnection* connection) {
            if (connection != nullptr)
                self.subscribe(connection);
        });
    }

    // stopped_ is set first: jobs and callbacks that still arrive test it and leave. Dropping
    // response_ also releases whatever the handler captured.
    void stop() {
        stopped_ = true;
        alarm_.clear();
        response_ = nullptr;
        unsubscribe();
    }

    void ask_server(int timeout_ms, std::function<void(bool answered)> done) {
        when_connected([timeout_ms, done](Core& self, GDBusConnection* connection) {
            if (connection == nullptr) {
                done(false);
                return;
            }
            self.subscribe(connection);
            call_server(connection, "GetServerInformation", nullptr, timeout_ms,
                        [done](GVariant* body, const char*) { done(body != nullptr); });
        });
    }

    void add(NotificationRequest request, std::function<void(bool)> done) {
        if (stopped_)
            return;
        // NaN is caught first because clamp would let it through. Otherwise 0 becomes 1 second and
        // 1e12 becomes 1e9.
        double delay =
            std::isnan(request.delay) ? 1.0 : std::clamp(request.delay, 1.0, longest_delay);
        requests_.put({std::move(request.identifier), std::move(request.title),
                       std::move(request.body), now_seconds() + delay});
        arm();
        done(true);
    }

    void pending(std::function<void(std::vector<std::string>)> done) {
        if (stopped_)
            return;
        std::vector<std::string> identifiers;
        for (const auto& request : requests_.list())
            identifiers.push_back(request.identifier);
        done(std::move(identifiers));
    }

    void withdraw(const std::vector<std::string>& identifiers) {
        if (stopped_)
            return;
        requests_.withdraw(identifiers);
        // The withdrawn request may have been the next one due, so the alarm is set again from
        // what is left.
        arm();
    }

    void set_response_handler(NotificationCenter::ResponseHandler handler) {
        if (!stopped_)
            response_ = std::move(handler);
    }

private:
    // A shown notice as its server knows it. Ids are that server's own: one started since
    // (a restarted desktop shell) counts afresh and gives the same ids to other notices.
    struct ShownId {
        std::string server; // unique bus name
        guint32 id;
        // Lets ShownId be a map key, ordered by server and then id: id 5 from ":1.40" and id 5
        // from ":1.95" are separate entries.
        auto operator<=>(const ShownId&) const = default;
    };

    // Runs `use` on the bus thread with the connection, as long as this object lives.
    void when_connected(std::function<void(Core&, GDBusConnection*)> use) {
        // `use` also runs when there is no connection, with a null pointer, so each caller tests
        // for it. The weak pointer is locked only when the bus answers, and a stopped object skips
        // the call.
        bus_.with_connection([weak = weak_from_this(), use](GDBusConnection* connection) {
            if (auto self = weak.lock(); self && !self->stopped_)
                use(*self, connection);
        });
    }

    // One alarm serves the whole list, so this must follow each change to requests_; when no
    // moment is left the alarm is cleared.
    void arm() {
        if (auto next = requests_.next_moment())
            alarm_.set(*next);
        else
            alarm_.clear();
    }

    void deliver_due() {
        if (stopped_)
            return;
        for (auto& request : requests_.take_due(now_seconds()))
            show(std::move(request));
        arm();
    }

    // The server's capabilities are asked at each delivery: it may have been replaced by
    // another one since the last.
    void show(PendingRequest request) {
        when_connected([request](Core& self, GDBusConnection* connection) {
            if (connection == nullptr)
                return;
            self.subscribe(connection);
            call_server(
                connection, "GetCapabilities", nullptr, call_timeout_ms,
                [weak = self.weak_from_this(), request](GVariant* body, const char* server) {
                    auto core = weak.lock();
                    if (!core || body == nullptr || server == nullptr)
                        return;
                    core->notify(request, capabilities_of(body), server);
                });
        });
    }

    void notify(const PendingRequest& request, const std::vector<std::string>& capabilities,
                const std::string& server) {
        auto has = [&](const char* capability) {
            return std::find(capabilities.begin(), capabilities.end(), capability) !=
                   capabilities.end();
        };
        // Zero asks for a new notice. If this identifier was shown as id 12 by ":1.40" and the
        // same server is asked again, 12 is sent and that notice is updated in place; a restarted
        // server, say ":1.95", does not match and gets 0.
        guint32 replaces = 0;
        if (auto shown = id_of_.find(request.identifier);
            shown != id_of_.end() && shown->second.server == server)
            replaces = shown->second.id;

        std::string body = valid_utf8(request.body);
        // A server that reads markup in the body must not read a subject's "<" or "&" as
        // markup.
        if (has("body-markup")) {
            gchar* escaped = g_markup_escape_text(body.c_str(), -1);
            body = escaped;
            g_free(escaped);
        }
        GVariantBuilder actions;
        g_variant_builder_init(&actions, G_VARIANT_TYPE("as"));
        if (has("actions")) {
            // Actions are sent as pairs of key and label. "default" is the key for a click on the
            // notice itself, and it comes back in ActionInvoked as the action passed to the
            // handler.
            g_variant_builder_add(&actions, "s", "default");
            g_variant_builder_add(&actions, "s", "Открыть");
        }
        GVariantBuilder hints;
        g_variant_builder_init(&hints, G_VARIANT_TYPE("a{sv}"));
        if (has("sound"))
            g_variant_builder_add(&hints, "{sv}", "sound-name",
                                  g_variant_new_string("message-new-instant"));
        // g_variant_new uses up both builders, so neither needs clearing. The final -1 leaves the
        // display time to the server.
        GVariant* parameters =
            g_variant_new("(susssasa{sv}i)", "Morvessa", replaces, app_icon().c_str(),
                          valid_utf8(request.title).c_str(), body.c_str(), &actions, &hints, -1);

        // The new GVariant is floating; sinking it gives `held` a real reference that copies of
        // the callback share. The parameters thus outlive the wait for the connection and are
        // released even if no call is made.
        std::shared_ptr<GVariant> held(g_variant_ref_sink(parameters), g_variant_unref);
        when_connected(
            [held, identifier = request.identifier](Core& self, GDBusConnection* connection) {
                if (connection != nullptr)
                    call_server(connection, "Notify", held.get(), call_timeout_ms,
                                [weak = self.weak_from_this(), identifier](GVariant* reply,
                                                                           const char* server) {
                                    auto core = weak.lock();
                                    if (core && reply != nullptr && server != nullptr &&
                                        g_variant_is_of_type(reply, G_VARIANT_TYPE("(u)"))) {
                                        guint32 id;
                                        g_variant_get(reply, "(u)", &id);
                                        core->remember(id, identifier, server);
                                    }
                                });
            });
    }

    void remember(guint32 id, const std::string& identifier, const std::string& server) {
        // The entry of the earlier notice goes first. If "a" moves from id 12 to id 15, a late
        // NotificationClosed for 12 then finds nothing and cannot erase the record of 15. With an
        // unchanged id the entry is put straight back.
        if (auto earlier = id_of_.find(identifier); earlier != id_of_.end())
            shown_.erase(earlier->second);
        shown_[{server, id}] = identifier;
        id_of_[identifier] = {server, id};
    }

    // Returns at once for the connection already in use. The reference held in subscribed_ keeps
    // that object's address from being reused, so comparing pointers is enough.
    void subscribe(GDBusConnection* connection) {
        if (connection == subscribed_)
            return;
        unsubscribe();
        subscribed_ = G_DBUS_CONNECTION(g_object_ref(connection));
        // The server's ids belong to the old connection's session.
        shown_.clear();
        id_of_.clear();
        // Each subscription owns a weak pointer on the heap, which GLib deletes through the last
        // callback once the subscription is gone. Signals therefore find the object if it lives
        // and do not prolong its life.
        for (const char* signal : {"ActionInvoked", "ActivationToken", "NotificationClosed"})
            subscriptions_.push_back(g_dbus_connection_signal_subscribe(
                connection, server_bus_name, server_interface, signal, server_object_path, nullptr,
                G_DBUS_SIGNAL_FLAGS_NONE, on_signal, new std::weak_ptr<Core>(weak_from_this()),
                [](gpointer data) { delete static_cast<std::weak_ptr<Core>*>(data); }));
    }

    // A null subscribed_ means nothing is left to undo, so the destructor may run after stop. The
    // ids belong to this connection, so its reference is dropped last.
    void unsubscribe() {
        if (subscribed_ == nullptr)
            return;
        for (guint id : subscriptions_)
            g_dbus_connection_signal_unsubscribe(subscribed_, id);
        subscriptions_.clear();
        g_object_unref(subscribed_);
        subscribed_ = nullptr;
    }

    static void on_signal(GDBusConnection*, const gchar* sender, const gchar*, const gchar*,
                          const gchar* signal, GVariant* parameters, gpointer data) {
        auto core = static_cast<std::weak_ptr<Core>*>(data)->lock();
        if (core && !core->stopped_)
            core->handle_signal(sender, signal, parameters);
    }

    void handle_signal(const char* sender, const std::string& signal, GVariant* parameters) {
        // At most one of `action` and `token` gets set; both stay null for NotificationClosed. The
        // type is tested before each g_variant_get, and "&s" borrows the text from `parameters`,
        // so nothing is freed here.
        guint32 id = 0;
        const gchar* action = nullptr;
        const gchar* token = nullptr;
        if (signal == "ActionInvoked" && g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)")))
            g_variant_get(parameters, "(u&s)", &id, &action);
        else if (signal == "ActivationToken" &&
                 g_variant_is_of_type(parameters, G_VARIANT_TYPE("(us)")))
            g_variant_get(parameters, "(u&s)", &id, &token);
        else if (signal == "NotificationClosed" &&
                 g_variant_is_of_type(parameters, G_VARIANT_TYPE("(uu)")))
            g_variant_get(parameters, "(uu)", &id, nullptr);
        else
            return;
        // Only the server that showed the notification speaks for it.
        if (sender == nullptr)
            return;
        auto shown = shown_.find({sender, id});
        if (shown == shown_.end())
            return;
        if (token != nullptr) {
            remember_activation_token(token);
            return;
        }
        // The notice was closed. id_of_ is cleaned first because its key is read from the entry
        // that the next line destroys.
        if (action == nullptr) {
            id_of_.erase(shown->second);
            shown_.erase(shown);
            return;
        }
        // The handler may replace itself; call a copy.
        auto respond = response_;
        if (respond)
            respond(shown->second, action);
    }

    SessionBus& bus_;
    WallClockAlarm alarm_;
    PendingRequests requests_;
    NotificationCenter::ResponseHandler response_;
    bool stopped_ = false;

    GDBusConnection* subscribed_ = nullptr;
    std::vector<guint> subscriptions_;
    std::map<ShownId, std::string> shown_; // the notice's identifier
    // The reverse of shown_; remember, subscribe and handle_signal change both maps together.
    std::map<std::string, ShownId> id_of_;
};

// Passes each call to Core as a job for the bus thread, so callers on other threads never touch
// its fields. Results come back through `done`, called from that job or from a later reply.
class FreedesktopNotificationCenter : public NotificationCenter {
public:
    FreedesktopNotificationCenter()
        : bus_(SessionBus::shared()), core_(std::make_shared<Core>(*bus_)) {
        // Posted, not called on Core's construction, since weak_from_this in start yields nothing
        // until a shared_ptr owns the object.
        bus_->post([core = core_] { core->start(); });
    }

    ~FreedesktopNotificationCenter() override {
        // The core ends on the bus thread, after the work already posted for it.
        bus_->post([core = std::move(core_)]() mutable {
            core->stop();
            core.reset();
        });
    }

    void request_authorization(std::function<void(bool)> done) override {
        bus_->post([core = core_, done = std::move(done)] {
            core->ask_server(authorize_timeout_ms, done);
        });
    }

    void permission(std::function<void(NotificationPermission)> done) override {
        // The desktop has no permission of its own: a server that answers shows what it
        // is sent.
        bus_->post([core = core_, done = std::move(done)] {
            core->ask_server(call_timeout_ms, [done](bool answered) {
                done(answered ? NotificationPermission::Authorized
                              : NotificationPermission::Denied);
            });
        });
    }

    void add(NotificationRequest request, std::function<void(bool)> done) override {
        bus_->post([core = core_, request = std::move(request), done = std::move(done)] {
            core->add(request, done);
        });
    }

    void pending(std::function<void(std::vector<std::string>)> done) override {
        bus_->post([core = core_, done = std::move(done)] { core->pending(done); });
    }

    void withdraw(std::vector<std::string> identifiers) override {
        bus_->post(
            [core = core_, identifiers = std::move(identifiers)] { core->withdraw(identifiers); });
    }

    void set_response_handler(ResponseHandler handler) override {
        bus_->post(
            [core = core_, handler = std::move(handler)] { core->set_response_handler(handler); });
    }

private:
    // Declared before core_, as members are built in this order and Core receives a reference to
    // the bus.
    std::shared_ptr<SessionBus> bus_;
    std::shared_ptr<Core> core_;
};

} // namespace

} // namespace morvessa::platform::freedesktop

namespace morvessa::platform {

// Pending requests are kept in "pending-notifications.json" in the program's data folder.
std::shared_ptr<NotificationCenter> create_notification_center() {
    return std::make_shared<freedesktop::FreedesktopNotificationCenter>();
}

} // namespace morvessa::platform
