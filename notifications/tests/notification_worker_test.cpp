#include "notifications/notification_worker.h"
#include "notifications/system_notifications.h"
#include "notifications/tests/recording_center.h"
#include "notifications/tests/scripted_server.h"
#include "platform/atomic_file.h"

#include <atomic>
#include <date/date.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

namespace morvessa::notifications {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;
using testing::RecordedRequest;
using testing::RecordingCenter;
using testing::ScriptedAnswer;
using testing::ScriptedServer;
using ::testing::UnorderedElementsAreArray;

constexpr std::int64_t kStart = 1750000000; // 2025-06-15T15:06:40Z
const std::string kScope = "1a2b3c4d";
const std::string kToken = "secret-key-7f3a9";
const std::string kClientId = "0f8e1c2a-4b6d-4e8f-9a0b-1c2d3e4f5a6b";

std::string iso(std::int64_t unix_seconds) {
    return date::format("%FT%TZ", date::sys_seconds{std::chrono::seconds{unix_seconds}});
}

// The server's side of the mail-announcement queue: lists what this client has not
// acknowledged yet, forgets what it acknowledged while acknowledgements are accepted.
struct MailQueue {
    std::mutex mutex;
    std::vector<std::string> waiting;
    json messages = json::array();
    bool accept_ack = true;

    void serve(ScriptedServer& server) {
        server.on("GET /api/notifications/mail", [this](const RecordedRequest&) {
            std::lock_guard lock(mutex);
            return ScriptedAnswer{200, json{{"ids", waiting}, {"messages", messages}}.dump()};
        });
        server.on("POST /api/notifications/mail/ack", [this](const RecordedRequest& request) {
            std::lock_guard lock(mutex);
            if (!accept_ack)
                return ScriptedAnswer{503, R"({"detail":"занято"})"};
            json acknowledged = json::parse(request.body);
            for (const auto& id : acknowledged["ids"])
                std::erase(waiting, id.get<std::string>());
            return ScriptedAnswer{200, "{}"};
        });
    }
};

class WorkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("worker-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        ::setenv("HOME", dir.c_str(), 1);
        ::setenv("XDG_DATA_HOME", (dir / "data").c_str(), 1);
        center->clock = [this] { return clock.load(); };
        use_notification_center(center);

        mail.serve(server);
        serve_agenda(json::array(), json::array(), json::array());
        server.on(
            "GET /api/dashboard",
            json{{"events", json::array()}, {"mail", {{"unread", 3}}}, {"urgent", {1}}}.dump());
        slot->set(config());
    }
    void TearDown() override {
        use_notification_center(nullptr);
        fs::remove_all(dir);
    }

    Config config(const std::string& scope = kScope, const std::string& token = kToken) {
        return {server.base() + "/", token, scope, kClientId};
    }

    WorkerEnvironment environment() {
        // The real notification functions, over the recording centre.
        WorkerEnvironment env = system_environment();
        env.companion_available = [this] { return widget_installed; };
        env.update_companion_snapshot = [this](const std::optional<std::string>& snapshot) {
            snapshots.push_back(snapshot);
        };
        env.now = [this] { return clock.load(); };
        env.sleep = [this](std::chrono::milliseconds duration) {
            clock += duration.count() / 1000;
            ++sleeps;
            if (during_sleep)
                during_sleep(sleeps);
        };
        return env;
    }

    void serve_agenda(json events, json tasks, json reminders) {
        server.on("GET /api/calendar/events",
                  json{{"ok", true}, {"events", std::move(events)}}.dump());
        server.on("GET /api/tasks", tasks.dump());
        server.on("GET /api/reminders", reminders.dump());
    }

    // Moves the clock on and runs one cycle, as the pause would.
    void next_cycle(WorkerLoop& loop, std::int64_t seconds = 61) {
        clock += seconds;
        center->deliver_due();
        loop.cycle();
    }

    std::vector<platform::NotificationRequest> added_with_prefix(const std::string& prefix) {
        std::vector<platform::NotificationRequest> matching;
        for (auto& request : center->take_added())
            if (request.identifier.starts_with(prefix))
                matching.push_back(std::move(request));
        return matching;
    }

    Marks marks_on_disk(const std::string& scope = kScope) {
        auto text = platform::read_file(*marks_file(scope));
        EXPECT_TRUE(text.ok());
        auto marks = parse_marks(text.ok() ? *text : "");
        EXPECT_TRUE(marks);
        return marks.value_or(Marks{});
    }

    fs::path dir;
    MailQueue mail;
    ScriptedServer server;
    std::shared_ptr<RecordingCenter> center = std::make_shared<RecordingCenter>();
    std::shared_ptr<Worker> slot = std::make_shared<Worker>();
    std::atomic<std::int64_t> clock{kStart};
    bool widget_installed = true;
    std::vector<std::optional<std::string>> snapshots;
    int sleeps = 0;
    std::function<void(int)> during_sleep;
};

std::vector<std::string> identifiers(const std::vector<platform::NotificationRequest>& requests) {
    std::vector<std::string> out;
    for (const auto& request : requests)
        out.push_back(request.identifier);
    return out;
}

TEST_F(WorkerTest, MailIsAnnouncedThirtyPerCycleAndAcknowledged) {
    for (int i = 1; i <= 45; ++i)
        mail.waiting.push_back("m" + std::to_string(i));
    mail.messages = {
        {{"id", "m1"}, {"sender", "Анна Петрова"}, {"subject", "План"}, {"preview", "Посмотрите"}},
        {{"id", "m2"}},
        {{"id", "m3"}, {"sender", ""}, {"subject", "Только тема"}, {"preview", ""}},
        {{"id", 4}, {"sender", "Число вместо id"}},
        {{"id", "m1"}, {"sender", "Второй с тем же id"}},
    };
    WorkerLoop loop(slot, environment());
    loop.cycle();

    auto announced = added_with_prefix("morvessa:" + kScope + ":mail:");
    ASSERT_EQ(announced.size(), 30u);
    const std::string prefix = "morvessa:" + kScope + ":mail:";
    EXPECT_EQ(announced[0].identifier, prefix + "m1");
    EXPECT_EQ(announced[0].title, "Анна Петрова");
    EXPECT_EQ(announced[0].body, "План\nПосмотрите");
    EXPECT_EQ(announced[1].title, "Новая почта");
    EXPECT_EQ(announced[1].body, "Без темы");
    EXPECT_EQ(announced[2].title, "Новая почта");
    EXPECT_EQ(announced[2].body, "Только тема");
    EXPECT_EQ(announced[3].identifier, prefix + "m4");
    EXPECT_EQ(announced[3].title, "Новая почта");
    EXPECT_EQ(announced[29].identifier, prefix + "m30");
    for (const auto& request : announced)
        EXPECT_EQ(request.delay, 1.0);

    auto requests = server.requests();
    for (const auto& request : requests)
        EXPECT_EQ(request.authorization, "Bearer " + kToken) << request.path;
    EXPECT_EQ(requests[0].path, "/api/notifications/mail?client_id=" + kClientId);
    EXPECT_EQ(mail.waiting.size(), 15u);
    EXPECT_EQ(mail.waiting.front(), "m31");
    EXPECT_THAT(marks_on_disk().mail_ack, IsEmpty());

    next_cycle(loop);
    announced = added_with_prefix(prefix);
    ASSERT_EQ(announced.size(), 15u);
    EXPECT_EQ(announced.front().identifier, prefix + "m31");
    EXPECT_EQ(announced.back().identifier, prefix + "m45");
    EXPECT_THAT(mail.waiting, IsEmpty());
}

TEST_F(WorkerTest, UnconfirmedMailIsNeverAnnouncedTwiceAcrossARestart) {
    mail.waiting = {"m1", "m2", "m3"};
    mail.accept_ack = false;
    center->refused = {"morvessa:" + kScope + ":mail:m3"};
    {
        WorkerLoop loop(slot, environment());
        loop.cycle();
    }
    const std::string prefix = "morvessa:" + kScope + ":mail:";
    EXPECT_THAT(identifiers(added_with_prefix(prefix)), ElementsAre(prefix + "m1", prefix + "m2"));
    EXPECT_THAT(marks_on_disk().mail_ack, ElementsAre("m1", "m2"));
    server.take_routes();

    // The program starts again: the stored ids are confirmed before any mail is fetched.
    WorkerLoop restarted(slot, environment());
    restarted.cycle();
    EXPECT_THAT(server.take_routes(),
                ElementsAre("POST /api/notifications/mail/ack", "GET /api/calendar/events",
                            "GET /api/tasks", "GET /api/reminders", "GET /api/dashboard"));
    EXPECT_THAT(added_with_prefix(prefix), IsEmpty());

    mail.accept_ack = true;
    center->refused.clear();
    next_cycle(restarted);
    auto routes = server.take_routes();
    ASSERT_GE(routes.size(), 3u);
    EXPECT_THAT(std::vector(routes.begin(), routes.begin() + 3),
                ElementsAre("POST /api/notifications/mail/ack", "GET /api/notifications/mail",
                            "POST /api/notifications/mail/ack"));
    // Only the message the centre refused earlier is announced now.
    EXPECT_THAT(identifiers(added_with_prefix(prefix)), ElementsAre(prefix + "m3"));
    EXPECT_THAT(mail.waiting, IsEmpty());
    EXPECT_THAT(marks_on_disk().mail_ack, IsEmpty());
}

TEST_F(WorkerTest, OverdueTasksBecomeOneCatchUpNotice) {
    json tasks = json::array();
    for (std::string title : {"Отчёт", "Письмо", "Звонок", "Табель", "План"})
        tasks.push_back(
            {{"id", title}, {"status", "inbox"}, {"due_at", iso(kStart - 3600)}, {"title", title}});
    tasks.push_back(
        {{"id", "done"}, {"status", "done"}, {"due_at", iso(kStart - 60)}, {"title", "Сделано"}});
    serve_agenda(json::array(), tasks, json::array());
    WorkerLoop loop(slot, environment());
    loop.cycle();

    const std::string prefix = "morvessa:" + kScope + ":task:";
    auto added = added_with_prefix(prefix);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].identifier, prefix + "recovery");
    EXPECT_EQ(added[0].title, "Напоминания");
    EXPECT_EQ(added[0].body, "Отчёт · Письмо · Звонок · ещё 2");
    EXPECT_EQ(added[0].delay, 1.0);
    auto seen = marks_on_disk().seen;
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen["task:Отчёт:" + std::to_string(kStart - 3600)], kStart - 3600);

    // Announced once: the next pass adds nothing for them; a new overdue task comes alone.
    next_cycle(loop, 301);
    EXPECT_THAT(added_with_prefix(prefix), IsEmpty());
    tasks.push_back({{"id", "new"}, {"due_at", iso(kStart)}, {"title", "Новая"}});
    serve_agenda(json::array(), tasks, json::array());
    next_cycle(loop, 301);
    added = added_with_prefix(prefix);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].identifier, prefix + "recovery");
    EXPECT_EQ(added[0].title, "Задача просрочена");
    EXPECT_EQ(added[0].body, "Новая");
}

TEST_F(WorkerTest, MeetingsAreAnnouncedFifteenMinutesAhead) {
    serve_agenda(
        {{{"uid", "soon"}, {"start", iso(kStart + 600)}, {"summary", "Планёрка"}},
         {{"uid", "later"}, {"start", iso(kStart + 7200)}, {"summary", "Педсовет"}},
         {{"uid", "day"}, {"start", "2025-06-15"}, {"all_day", true}, {"summary", "Весь день"}},
         {{"uid", "over"}, {"start", iso(kStart - 600)}, {"summary", "Прошла"}}},
        json::array(), json::array());
    WorkerLoop loop(slot, environment());
    loop.cycle();

    const std::string prefix = "morvessa:" + kScope + ":meeting:";
    auto added = added_with_prefix(prefix);
    ASSERT_EQ(added.size(), 2u);
    EXPECT_EQ(added[0].identifier, prefix + "recovery");
    EXPECT_EQ(added[0].title, "Встреча через 15 минут");
    EXPECT_EQ(added[0].body, "Планёрка");
    EXPECT_EQ(added[0].delay, 1.0);
    EXPECT_EQ(added[1].identifier, prefix + "meeting:later:" + std::to_string(kStart + 7200));
    EXPECT_EQ(added[1].body, "Педсовет");
    EXPECT_EQ(added[1].delay, 6300.0);
    bool asked_for_today = false;
    for (const auto& request : server.requests())
        asked_for_today |= request.path == "/api/calendar/events?start=2025-06-15&days=31";
    EXPECT_TRUE(asked_for_today);
}

TEST_F(WorkerTest, TwentyFutureNoticesAtATimeAndVanishedOnesWithdrawn) {
    auto reminders_without = [](int missing) {
        json reminders = json::array();
        for (int i = 25; i >= 1; --i)
            if (i != missing)
                reminders.push_back({{"id", "r" + std::to_string(i)},
                                     {"remind_at", iso(kStart + 1000 * i)},
                                     {"title", "Напоминание " + std::to_string(i)}});
        return reminders;
    };
    auto pending_reminders = [&](std::vector<int> numbers) {
        std::vector<std::string> expected;
        for (int i : numbers)
            expected.push_back("morvessa:" + kScope + ":reminder:reminder:r" + std::to_string(i) +
                               ":" + std::to_string(kStart + 1000 * i));
        return expected;
    };
    serve_agenda(json::array(), json::array(), reminders_without(0));
    // Another installation's requests and the page's own notices are not this pass's business.
    ASSERT_TRUE(add("morvessa:immediate:77", "Страница", "", 100000.0).ok());
    ASSERT_TRUE(add("morvessa:ffff0000:reminder:reminder:x:1", "Другой", "", 50000.0).ok());
    WorkerLoop loop(slot, environment());
    loop.cycle();

    std::vector<int> first_twenty;
    for (int i = 1; i <= 20; ++i)
        first_twenty.push_back(i);
    auto added = added_with_prefix("morvessa:" + kScope + ":reminder:");
    EXPECT_THAT(identifiers(added), ElementsAreArray(pending_reminders(first_twenty)));
    EXPECT_EQ(added[0].title, "Напоминание");
    EXPECT_EQ(added[0].body, "Напоминание 1");
    EXPECT_EQ(added[0].delay, 1000.0);

    // Five reminders were delivered meanwhile and r10 was deleted on the server.
    serve_agenda(json::array(), json::array(), reminders_without(10));
    next_cycle(loop, 5500);
    std::vector<int> now_scheduled = {6, 7, 8, 9};
    for (int i = 11; i <= 25; ++i)
        now_scheduled.push_back(i);
    std::vector<std::string> expected = pending_reminders(now_scheduled);
    expected.push_back("morvessa:immediate:77");
    expected.push_back("morvessa:ffff0000:reminder:reminder:x:1");
    EXPECT_THAT(center->pending_identifiers(), UnorderedElementsAreArray(expected));
    // What was delivered is in the marks, so no catch-up notice repeats it.
    EXPECT_THAT(identifiers(added_with_prefix("morvessa:" + kScope + ":reminder:recovery")),
                IsEmpty());
}

TEST_F(WorkerTest, UnreadableMeetingStartRetriesThePassEveryCycle) {
    server.on(
        "GET /api/calendar/events",
        json{{"ok", true}, {"events", {{{"uid", "a"}, {"start", "завтра в 10"}, {"summary", "?"}}}}}
            .dump());
    WorkerLoop loop(slot, environment());
    loop.cycle();
    auto agenda_routes = [&] {
        std::vector<std::string> agenda;
        for (auto& route : server.take_routes())
            if (route.find("/api/calendar") != std::string::npos || route.ends_with("/api/tasks") ||
                route.ends_with("/api/reminders"))
                agenda.push_back(route);
        return agenda;
    };
    EXPECT_THAT(agenda_routes(),
                ElementsAre("GET /api/calendar/events", "GET /api/tasks", "GET /api/reminders"));
    next_cycle(loop);
    EXPECT_EQ(agenda_routes().size(), 3u);

    serve_agenda({{{"uid", "a"}, {"start", iso(kStart + 7200)}, {"summary", "Педсовет"}}},
                 json::array(), json::array());
    next_cycle(loop);
    EXPECT_EQ(agenda_routes().size(), 3u);
    EXPECT_EQ(added_with_prefix("morvessa:" + kScope + ":meeting:meeting:a:").size(), 1u);
    // A complete pass waits five minutes.
    next_cycle(loop);
    EXPECT_THAT(agenda_routes(), IsEmpty());
    next_cycle(loop, 240);
    EXPECT_EQ(agenda_routes().size(), 3u);
}

TEST_F(WorkerTest, WithoutPermissionOnlyTheWidgetIsRefreshed) {
    center->granted = false;
    mail.waiting = {"m1"};
    server.on("GET /api/dashboard",
              json{{"events", {{{"start", iso(kStart + 3600)}, {"summary", "Совет"}}}},
                   {"mail", {{"unread", 5}}},
                   {"urgent", {{{"id", 1}}, {{"id", 2}}}}}
                  .dump());
    WorkerLoop loop(slot, environment());
    loop.cycle();
    EXPECT_THAT(server.take_routes(), ElementsAre("GET /api/dashboard"));
    ASSERT_EQ(snapshots.size(), 1u);
    EXPECT_EQ(snapshots[0], R"({"meeting":"Совет","meetingAt":)" + std::to_string(kStart + 3600) +
                                R"(,"tasks":2,"unread":5,"updatedAt":)" + std::to_string(kStart) +
                                "}");
    EXPECT_EQ(center->authorizations(), 1);
    EXPECT_THAT(center->take_added(), IsEmpty());

    // Permission is asked again every cycle; the widget waits its two minutes.
    next_cycle(loop);
    EXPECT_THAT(server.take_routes(), IsEmpty());
    EXPECT_EQ(center->authorizations(), 2);
    next_cycle(loop);
    EXPECT_THAT(server.take_routes(), ElementsAre("GET /api/dashboard"));
    EXPECT_EQ(snapshots.size(), 2u);

    // A dashboard without the unread count leaves the snapshot as it was.
    server.on("GET /api/dashboard",
              json{{"events", json::array()}, {"urgent", json::array()}}.dump());
    next_cycle(loop, 121);
    EXPECT_THAT(server.take_routes(), ElementsAre("GET /api/dashboard"));
    EXPECT_EQ(snapshots.size(), 2u);
    widget_installed = false;
    next_cycle(loop, 121);
    EXPECT_THAT(server.take_routes(), IsEmpty());
}

TEST_F(WorkerTest, TheSameConfigurationSentAgainChangesNothing) {
    WorkerLoop loop(slot, environment());
    loop.cycle();
    EXPECT_EQ(server.take_routes().size(), 5u); // mail, three agenda sources, dashboard
    slot->set(config());
    next_cycle(loop);
    EXPECT_EQ(center->authorizations(), 1);
    EXPECT_THAT(server.take_routes(), ElementsAre("GET /api/notifications/mail"));
    EXPECT_EQ(snapshots.size(), 1u);
}

TEST_F(WorkerTest, AnotherAccountWithdrawsTheOldOnesNoticesAndSnapshot) {
    serve_agenda(json::array(), json::array(),
                 {{{"id", "r1"}, {"remind_at", iso(kStart + 5000)}, {"title", "Позвонить"}}});
    ASSERT_TRUE(add("morvessa:immediate:5", "Страница", "", 1000.0).ok());
    WorkerLoop loop(slot, environment());
    loop.cycle();
    const std::string old_reminder =
        "morvessa:" + kScope + ":reminder:reminder:r1:" + std::to_string(kStart + 5000);
    EXPECT_THAT(center->pending_identifiers(), ElementsAre("morvessa:immediate:5", old_reminder));

    // Another key for the same installation: the pending notices stay and the same marks
    // file is read again (a mark written meanwhile keeps an overdue task quiet).
    const std::string task_key = "task:t1:" + std::to_string(kStart - 60);
    Marks marks = marks_on_disk();
    marks.seen[task_key] = kStart - 60;
    ASSERT_TRUE(platform::write_file_atomic(*marks_file(kScope), serialize_marks(marks)).ok());
    serve_agenda(json::array(),
                 {{{"id", "t1"}, {"due_at", iso(kStart - 60)}, {"title", "Просрочено"}}},
                 {{{"id", "r1"}, {"remind_at", iso(kStart + 5000)}, {"title", "Позвонить"}}});
    center->take_added();
    slot->set(config(kScope, "another-key"));
    next_cycle(loop);
    EXPECT_THAT(center->pending_identifiers(), ElementsAre("morvessa:immediate:5", old_reminder));
    EXPECT_THAT(identifiers(added_with_prefix("morvessa:" + kScope + ":task:")), IsEmpty());
    EXPECT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(snapshots.back().has_value());
    EXPECT_EQ(server.requests().back().authorization, "Bearer another-key");

    // Another installation key: the old scope's requests go and the widget is emptied
    // before the new scope's first pass.
    serve_agenda(json::array(), json::array(), json::array());
    slot->set(config("ffff0000"));
    next_cycle(loop);
    EXPECT_THAT(center->pending_identifiers(), ElementsAre("morvessa:immediate:5"));
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[2], std::nullopt);
    EXPECT_TRUE(snapshots[3].has_value());
    EXPECT_TRUE(fs::exists(*marks_file("ffff0000")));

    // Sign-out: withdrawn and emptied again, then nothing more is asked of the server.
    serve_agenda(json::array(), json::array(),
                 {{{"id", "r9"}, {"remind_at", iso(kStart + 9000)}, {"title", "Новый"}}});
    next_cycle(loop, 301);
    ASSERT_EQ(center->pending_identifiers().size(), 2u);
    slot->set(std::nullopt);
    server.take_routes();
    next_cycle(loop);
    EXPECT_THAT(center->pending_identifiers(), ElementsAre("morvessa:immediate:5"));
    EXPECT_EQ(snapshots.back(), std::nullopt);
    next_cycle(loop, 400);
    EXPECT_THAT(server.take_routes(), IsEmpty());
}

TEST_F(WorkerTest, BrokenAnswersDoNotStopTheNextCycle) {
    // Each round answers every route badly in its own way.
    const std::vector<std::map<std::string, std::string>> rounds = {
        {{"GET /api/notifications/mail", R"({"ids": "m1"})"},
         {"GET /api/calendar/events", R"({"ok": true, "events": {"uid": "a"}})"},
         {"GET /api/tasks", R"({"tasks": []})"},
         {"GET /api/reminders", R"([1, "x", null, {"remind_at": 5}])"},
         {"GET /api/dashboard", R"({"events": [], "mail": {"unread": -1}, "urgent": []})"}},
        {{"GET /api/notifications/mail", R"({"ids": [1, null, {"id": "m1"}], "messages": 5})"},
         {"GET /api/calendar/events",
          R"({"ok": true, "events": [{"start": "2025-06-15T99:00:00Z"}]})"},
         {"GET /api/tasks", "[{\"id\": "},
         {"GET /api/reminders", "null"},
         {"GET /api/dashboard", "{\"events\": ["}},
        {{"GET /api/notifications/mail", R"([{"ids": ["m1"]}])"},
         {"GET /api/calendar/events", "<html>"},
         {"GET /api/tasks", R"([{"id": "t", "due_at": "2025-06-15T10:00:00", "status": []}])"},
         {"GET /api/reminders", R"({"detail": "сбой"})"},
         {"GET /api/dashboard", "[]"}},
    };
    WorkerLoop loop(slot, environment());
    for (const auto& round : rounds) {
        for (const auto& [route, body] : round)
            server.on(route, body);
        next_cycle(loop, 301);
        EXPECT_THAT(center->take_added(), IsEmpty());
    }
    EXPECT_THAT(snapshots, IsEmpty());

    // Then sound answers, one of them with a very long list.
    mail.serve(server);
    for (int i = 0; i < 20000; ++i)
        mail.waiting.push_back("m" + std::to_string(i));
    serve_agenda(json::array(), json::array(),
                 {{{"id", "r1"}, {"remind_at", iso(kStart + 5000)}, {"title", "Позвонить"}}});
    server.on("GET /api/dashboard",
              json{{"events", json::array()}, {"mail", {{"unread", 1}}}, {"urgent", json::array()}}
                  .dump());
    next_cycle(loop, 301);
    auto added = identifiers(center->take_added());
    ASSERT_EQ(added.size(), 31u);
    EXPECT_EQ(added.front(), "morvessa:" + kScope + ":mail:m0");
    EXPECT_EQ(added.back(),
              "morvessa:" + kScope + ":reminder:reminder:r1:" + std::to_string(kStart + 5000));
    EXPECT_EQ(mail.waiting.size(), 20000u - 30u);
    EXPECT_EQ(snapshots.size(), 1u);
}

TEST_F(WorkerTest, TheAccessKeyNeverReachesTheDisk) {
    mail.waiting = {"m1"};
    mail.accept_ack = false;
    serve_agenda(json::array(), {{{"id", "t1"}, {"due_at", iso(kStart - 60)}, {"title", "Срок"}}},
                 json::array());
    WorkerLoop loop(slot, environment());
    loop.cycle();
    next_cycle(loop, 301);
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        auto text = platform::read_file(entry.path());
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(text->find(kToken), std::string::npos) << entry.path();
    }
    EXPECT_GE(files, 1);
}

TEST_F(WorkerTest, PauseEndsEarlyOnlyWhenTheSlotChanges) {
    WorkerLoop loop(slot, environment());
    loop.cycle();
    loop.pause();
    EXPECT_EQ(sleeps, 30);
    EXPECT_EQ(clock.load(), kStart + 60);

    sleeps = 0;
    during_sleep = [this](int step) {
        if (step == 3)
            slot->set(config(kScope, "changed"));
        if (step == 1)
            slot->set(config());
    };
    loop.pause();
    EXPECT_EQ(sleeps, 3);
}

} // namespace
} // namespace morvessa::notifications
