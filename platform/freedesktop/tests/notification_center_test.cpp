/*
 * Runs the notification centre and the widget reloader end to end on a throwaway bus. Each test
 * starts a SessionBusFixture first, because that sets the bus address the code under test will
 * look up, and then creates the centre or reloader. Requests go in through the notifications
 * bridge, and results are read from the mock server's call log, the pending file or the fake app.
 * The delays are real: a request of 1 second is meant to be shown during the test, one of 3600 to
 * stay pending.
 */
#include "platform/activation_token.h"
// The notification centre against a real session bus and notification server, driven
// through the bridge the program uses.

#include "notifications/system_notifications.h"
#include "platform/atomic_file.h"
#include "platform/freedesktop/tests/session_bus_fixture.h"
#include "platform/session_services.h"
#include "platform/tests/fake_app.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <thread>

namespace morvessa::platform::freedesktop {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using notifications::add;
using testing::SessionBusFixture;

// Lists the pending identifiers through the removal call: the predicate records each one it is
// offered and returns false, so nothing is withdrawn.
std::vector<std::string> pending_identifiers() {
    std::vector<std::string> listed;
    EXPECT_TRUE(notifications::remove_matching([&](const std::string& identifier) {
                    listed.push_back(identifier);
                    return false;
                }).ok());
    return listed;
}

class NotificationCenterTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side out of each other's folders.
        data = fs::temp_directory_path() / ("centre-" + std::to_string(::getpid()));
        fs::remove_all(data);
        ::setenv("HOME", data.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (data / "share").c_str(), 1);
    }
    void TearDown() override {
        // The bridge lets go of its centre before the folder with the pending file is deleted. The
        // bus fixture is a local of the test body, so it is already gone by now.
        notifications::use_notification_center(nullptr);
        fs::remove_all(data);
    }

    // Call this after the bus fixture is ready. Calling it again after
    // use_notification_center(nullptr) plays a restart of the program.
    void start_centre() { notifications::use_notification_center(create_notification_center()); }
    fs::path pending_file() { return data / "share" / "Morvessa" / "pending-notifications.json"; }

    fs::path data;
};

// With nullopt the bus runs but nobody owns the notification name. Asking for permission then
// fails, while reading the permission succeeds and says Denied.
TEST_F(NotificationCenterTest, WithoutAServerPermissionIsRefused) {
    SessionBusFixture bus(std::nullopt);
    ASSERT_TRUE(bus.ready());
    start_centre();
    EXPECT_EQ(notifications::authorize().error(),
              "Уведомления не разрешены или система не ответила");
    auto state = notifications::permission();
    ASSERT_TRUE(state.ok());
    EXPECT_EQ(*state, NotificationPermission::Denied);
}

// This server announces both markup and actions, so the body must arrive escaped and the notice
// must carry a default action. The next test has the opposite case.
TEST_F(NotificationCenterTest, DeliversAfterTheDelayWithEscapedBodyAndDefaultAction) {
    SessionBusFixture bus("body body-markup actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    ASSERT_TRUE(notifications::authorize().ok());
    EXPECT_EQ(*notifications::permission(), NotificationPermission::Authorized);

    auto added = std::chrono::steady_clock::now();
    ASSERT_TRUE(add("morvessa:immediate:7", "Письмо от Анны", "Счёт <№5> & акт", 0).ok());
    // Read at once, while the request is still waiting out its second; after delivery the same
    // list must be empty.
    EXPECT_EQ(pending_identifiers(), std::vector<std::string>{"morvessa:immediate:7"});

    auto calls = bus.wait_for_notify(1, 5s);
    auto waited = std::chrono::steady_clock::now() - added;
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_GE(waited, 900ms) << "a zero delay still waits a second";
    EXPECT_EQ(calls[0].summary, "Письмо от Анны");
    EXPECT_EQ(calls[0].body, "Счёт &lt;№5&gt; &amp; акт");
    // Actions travel as a flat list of key and label pairs, so these two strings are one action.
    EXPECT_EQ(calls[0].actions, (std::vector<std::string>{"default", "Открыть"}));
    EXPECT_EQ(calls[0].replaces_id, 0u);
    EXPECT_TRUE(pending_identifiers().empty());
}

// Escaping depends on the server: without body-markup "a < b" must arrive unchanged, since a plain
// text server would show the entity itself.
TEST_F(NotificationCenterTest, ServerWithoutActionsOrMarkupGetsPlainNotices) {
    SessionBusFixture bus("body");
    ASSERT_TRUE(bus.ready());
    start_centre();
    ASSERT_TRUE(add("morvessa:enrollment", "Сеть", "a < b", 1).ok());
    auto calls = bus.wait_for_notify(1, 5s);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].body, "a < b");
    EXPECT_TRUE(calls[0].actions.empty());
}

// One identifier stands for one notice in both stages: while pending, the newer request takes the
// place of the older; once shown, the newer notice names the older one's id in replaces_id.
TEST_F(NotificationCenterTest, SameIdentifierReplacesPendingAndShownNotice) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    ASSERT_TRUE(add("morvessa:immediate:3", "Первое", "1", 1).ok());
    ASSERT_TRUE(add("morvessa:immediate:3", "Второе", "2", 1).ok());
    EXPECT_EQ(pending_identifiers(), std::vector<std::string>{"morvessa:immediate:3"});
    auto calls = bus.wait_for_notify(1, 5s);
    // Both requests were due after 1 second, so this extra wait gives a wrongly kept first request
    // time to show up before the log is read again.
    std::this_thread::sleep_for(1500ms);
    calls = bus.notify_calls();
    ASSERT_EQ(calls.size(), 1u) << "the replaced request is never shown";
    EXPECT_EQ(calls[0].summary, "Второе");

    // Once shown, the same identifier replaces the shown notification.
    ASSERT_TRUE(add("morvessa:immediate:3", "Третье", "3", 1).ok());
    // The server's log keeps growing during a test, so the third request is waited for as call
    // number 2.
    calls = bus.wait_for_notify(2, 5s);
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1].summary, "Третье");
    EXPECT_EQ(calls[1].replaces_id, bus.id_of(0));
}

// The prefix picks the candidates and the second argument lists those to keep. Of the five
// requests only ab12's task t2 goes at first: t1 is kept, m1 is a meeting, and the other t2
// belongs to cd34.
TEST_F(NotificationCenterTest, RemoveStaleWithdrawsOnlyThatKindsUnkeptRequests) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    for (auto identifier :
         {"morvessa:ab12:task:t1", "morvessa:ab12:task:t2", "morvessa:ab12:meeting:m1",
          "morvessa:immediate:5", "morvessa:cd34:task:t2"})
        ASSERT_TRUE(add(identifier, "Задача", "", 3600).ok());
    ASSERT_TRUE(notifications::remove_stale("morvessa:ab12:task:", {"morvessa:ab12:task:t1"}).ok());
    EXPECT_EQ(pending_identifiers(),
              (std::vector<std::string>{"morvessa:ab12:task:t1", "morvessa:ab12:meeting:m1",
                                        "morvessa:immediate:5", "morvessa:cd34:task:t2"}));

    // Withdrawing the whole scope leaves other scopes and the page's own notices.
    ASSERT_TRUE(notifications::remove_stale("morvessa:ab12:", {}).ok());
    EXPECT_EQ(pending_identifiers(),
              (std::vector<std::string>{"morvessa:immediate:5", "morvessa:cd34:task:t2"}));
    // Withdrawing concerns pending requests, and with an hour's delay none of these may have
    // reached the server.
    EXPECT_TRUE(bus.notify_calls().empty());
}

TEST_F(NotificationCenterTest, DefaultActionOnOurNoticeShowsTheWindow) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    // Static, so the app outlives this function: the centre is dropped only in TearDown, after the
    // locals here are gone.
    static morvessa::testing::FakeApp app;
    app.window = true;
    notifications::store_app(app);
    notifications::install_delegate();

    ASSERT_TRUE(add("morvessa:ab12:mail:42", "Новое письмо", "Тема", 1).ok());
    ASSERT_EQ(bus.wait_for_notify(1, 5s).size(), 1u);
    guint32 id = bus.id_of(0);
    // Give the centre time to hear the id back before the click arrives.
    std::this_thread::sleep_for(200ms);

    // Returns how many times the window was shown because of one click. The signal crosses the bus
    // and other threads, hence the pause before the second count; the difference makes earlier
    // clicks irrelevant.
    auto shown_after = [&](guint32 clicked, const std::string& action) {
        int before = app.shown_count();
        bus.invoke_action(clicked, action);
        std::this_thread::sleep_for(300ms);
        return app.shown_count() - before;
    };
    EXPECT_EQ(shown_after(id, "default"), 1);
    EXPECT_EQ(shown_after(id, "reply"), 0);
    // The only notice has id 1, so 101 stands for a notice that belongs to another program.
    EXPECT_EQ(shown_after(id + 100, "default"), 0) << "not a notification we showed";

    // The click's activation token waits for the window to present with it, once.
    bus.send_activation_token(id + 100, "foreign-token");
    // The token is sent before its click, so it is already there when the click shows the window.
    // Taking it empties the slot, so the second take finds nothing.
    bus.send_activation_token(id, "click-token");
    EXPECT_EQ(shown_after(id, "default"), 1);
    EXPECT_EQ(platform::take_activation_token(), "click-token");
    EXPECT_EQ(platform::take_activation_token(), std::nullopt);
}

// One request falls due while no centre exists and the other an hour later. After the restart the
// first must be delivered and leave the file, and the second must still be in both the list and
// the file.
TEST_F(NotificationCenterTest, PendingRequestsSurviveARestart) {
    SessionBusFixture bus("body actions");
    ASSERT_TRUE(bus.ready());
    start_centre();
    ASSERT_TRUE(add("morvessa:ab12:meeting:soon", "Встреча", "через минуту", 1).ok());
    ASSERT_TRUE(add("morvessa:ab12:reminder:later", "Напоминание", "вечером", 3600).ok());
    // The program ends before the first moment comes.
    notifications::use_notification_center(nullptr);
    auto kept = nlohmann::json::parse(*read_file(pending_file()));
    ASSERT_EQ(kept["requests"].size(), 2u);
    // Outlasts the 1 second delay with no centre running, which makes the first request a missed
    // one.
    std::this_thread::sleep_for(1500ms);
    EXPECT_TRUE(bus.notify_calls().empty());

    start_centre();
    auto calls = bus.wait_for_notify(1, 5s);
    ASSERT_EQ(calls.size(), 1u) << "the missed request is delivered at start";
    EXPECT_EQ(calls[0].summary, "Встреча");
    EXPECT_EQ(pending_identifiers(), std::vector<std::string>{"morvessa:ab12:reminder:later"});
    kept = nlohmann::json::parse(*read_file(pending_file()));
    ASSERT_EQ(kept["requests"].size(), 1u);
    EXPECT_EQ(kept["requests"][0]["identifier"], "morvessa:ab12:reminder:later");
}

TEST_F(NotificationCenterTest, BrokenPendingFileCountsAsAbsentAndIsReplaced) {
    SessionBusFixture bus("body");
    ASSERT_TRUE(bus.ready());
    // The three texts fail at different depths: the first is not JSON at all, the second is well
    // formed but has a number as identifier, and the third has an array where an object is
    // expected.
    for (auto broken : {"{not json", R"({"requests":[{"identifier":1}]})", R"([1,2])"}) {
        ASSERT_TRUE(write_file_atomic(pending_file(), broken).ok());
        start_centre();
        EXPECT_TRUE(pending_identifiers().empty()) << broken;
        ASSERT_TRUE(add("morvessa:x:task:a", "t", "b", 3600).ok());
        // The centre is dropped in each round so that the next start_centre() reads the newly
        // broken file instead of keeping the old list.
        notifications::use_notification_center(nullptr);
        // Parsing without exceptions lets a file that is still broken fail the assertion below,
        // which names the text that caused it.
        auto kept = nlohmann::json::parse(*read_file(pending_file()), nullptr, false);
        ASSERT_TRUE(kept.is_object()) << broken;
        EXPECT_EQ(kept["requests"].size(), 1u);
    }
    EXPECT_TRUE(bus.notify_calls().empty());
}

} // namespace
} // namespace morvessa::platform::freedesktop

namespace morvessa::platform::freedesktop {
namespace {

// Runs inside g_main_context_iteration() on the test's own thread, so the plain int needs no lock.
void count_signal(GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*,
                  GVariant*, gpointer count) {
    ++*static_cast<int*>(count);
}

// The signal needs a bus but no notification server, hence nullopt. The subscription comes before
// the reloader, as a signal sent earlier would be missed.
TEST(WidgetReloaderTest, BroadcastsTheReloadSignalTheWidgetListensFor) {
    testing::SessionBusFixture bus(std::nullopt);
    ASSERT_TRUE(bus.ready());
    int heard = 0;
    guint subscription = g_dbus_connection_signal_subscribe(
        bus.connection(), nullptr, "com.morvessa.app.TodayWidget", "Reload",
        "/com/morvessa/app/TodayWidget", nullptr, G_DBUS_SIGNAL_FLAGS_NONE, count_signal, &heard,
        nullptr);
    auto reloader = create_widget_reloader();
    reloader->reload();
    reloader->reload();
    auto until = std::chrono::steady_clock::now() + 3s;
    // Signals are dispatched only while the default main context is iterated. The loop does that
    // without blocking, so the 3 second limit holds even if nothing arrives.
    while (heard < 2 && std::chrono::steady_clock::now() < until)
        g_main_context_iteration(nullptr, FALSE);
    EXPECT_EQ(heard, 2);
    g_dbus_connection_signal_unsubscribe(bus.connection(), subscription);
}

} // namespace
} // namespace morvessa::platform::freedesktop
