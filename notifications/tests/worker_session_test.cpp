// The worker against the desktop's real notification centre: a private session bus with
// python3-dbusmock's notification server, which records every Notify it received.

#include "notifications/notification_worker.h"
#include "notifications/system_notifications.h"
#include "notifications/tests/scripted_server.h"
#include "platform/freedesktop/tests/session_bus_fixture.h"
#include "platform/session_services.h"

#include <date/date.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvessa::notifications {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// Rounds down to whole seconds; otherwise the format would print fractions of a second.
std::string iso(std::chrono::system_clock::time_point moment) {
    return date::format("%FT%TZ", date::floor<std::chrono::seconds>(moment));
}

TEST(WorkerSession, NewMailAndDueMeetingsReachTheDesktopNotificationServer) {
    // The process id keeps parallel runs apart, and the folder is emptied first so that no marks
    // of an earlier run suppress a notification.
    fs::path dir = fs::temp_directory_path() / ("worker-session-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    ::setenv("HOME", dir.c_str(), 1);
    ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
    morvessa::testing::SessionBusFixture session("body actions");
    // Stops here when the bus is missing, since waiting for notifications below would be
    // pointless.
    ASSERT_TRUE(session.ready()) << "no private session bus with a notification server";
    // Created only after the private bus is up, because this is the real centre and needs a
    // notification server to talk to.
    use_notification_center(platform::create_notification_center());

    testing::ScriptedServer server;
    // The second message has neither sender nor preview. Its title falls back to the general
    // "Новая почта" and its body is the subject alone, while the first joins subject and preview
    // with a line break.
    server.on("GET /api/notifications/mail",
              json{{"ids", {"41", "42"}},
                   {"messages",
                    {{{"id", "41"},
                      {"sender", "Анна Петрова"},
                      {"subject", "План"},
                      {"preview", "Завтра в 10"}},
                     {{"id", "42"}, {"subject", "Без отправителя"}}}}}
                  .dump());
    server.on("POST /api/notifications/mail/ack", "{}");
    auto now = std::chrono::system_clock::now();
    // Reminders come 15 minutes ahead. Ten minutes before the start that moment has passed, so the
    // first meeting is announced at once; for the second it is still 2 hours 45 minutes away.
    server.on(
        "GET /api/calendar/events",
        json{{"ok", true},
             {"events",
              {{{"uid", "m"},
                {"start", iso(now + std::chrono::minutes(10))},
                {"summary", "Планёрка"}},
               {{"uid", "n"}, {"start", iso(now + std::chrono::hours(3))}, {"summary", "Позже"}}}}}
            .dump());
    server.on("GET /api/tasks", "[]");
    server.on("GET /api/reminders", "[]");

    auto slot = std::make_shared<Worker>();
    slot->set(Config{server.base(), "secret-key-7f3a9", "c0ffee",
                     "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6b"});
    WorkerEnvironment environment = system_environment();
    // Leaves the widget out of this test, and the server has no script for the dashboard.
    environment.companion_available = [] { return false; };
    // One cycle on the test's own thread, so there is no worker thread to stop and no pause to
    // wait for.
    WorkerLoop(slot, environment).cycle();

    // The notifications cross into another process, so the test waits for three of them, ten
    // seconds at most.
    auto calls = session.wait_for_notify(3, std::chrono::seconds(10));
    std::vector<std::pair<std::string, std::string>> shown;
    for (const auto& call : calls)
        shown.emplace_back(call.summary, call.body);
    using Shown = std::pair<std::string, std::string>;
    // Compared without regard to order, since mail and meetings may arrive in either sequence.
    EXPECT_THAT(shown, ::testing::UnorderedElementsAre(Shown{"Анна Петрова", "План\nЗавтра в 10"},
                                                       Shown{"Новая почта", "Без отправителя"},
                                                       Shown{"Встреча через 15 минут", "Планёрка"}))
        << "the meeting three hours ahead is scheduled, not shown";

    // Taken out while the bus still runs; session is destroyed only when the test returns.
    use_notification_center(nullptr);
    fs::remove_all(dir);
}

} // namespace
} // namespace morvessa::notifications
