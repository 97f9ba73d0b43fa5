// The worker's cycle: permission, configuration changes, the widget, bad answers, pauses.

#include "notifications/tests/worker_bench.h"

namespace morvessa::notifications::bench {
namespace {

// Mail is waiting, but a refused permission holds back the mail and agenda requests, so the
// dashboard is the one route asked.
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
    // The two urgent entries become the task count of 2, and the meeting time is given in seconds
    // since 1970. The keys are in alphabetical order, so the text can be compared as a whole.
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
    // 121 seconds is just past the widget's interval, so the dashboard is fetched again and the
    // unchanged snapshot count is due to its content.
    next_cycle(loop, 121);
    EXPECT_THAT(server.take_routes(), ElementsAre("GET /api/dashboard"));
    EXPECT_EQ(snapshots.size(), 2u);
    // The interval has passed here too, so the missing request is explained by the widget being
    // gone.
    widget_installed = false;
    next_cycle(loop, 121);
    EXPECT_THAT(server.take_routes(), IsEmpty());
}

// Setting an equal configuration must not count as a change. Otherwise the next cycle would ask
// for permission again and repeat the agenda and dashboard requests before their intervals are
// over.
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
    // This identifier carries no installation scope, so it has to outlive each withdrawal below.
    ASSERT_TRUE(add("morvessa:immediate:5", "Страница", "", 1000.0).ok());
    WorkerLoop loop(slot, environment());
    loop.cycle();
    // The word "reminder" appears twice because the identifier joins the scope and kind with the
    // mark key, which itself begins with the kind.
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
    // Empties the record of the first cycle, so the check for task notices sees the next cycle
    // alone.
    center->take_added();
    slot->set(config(kScope, "another-key"));
    next_cycle(loop);
    EXPECT_THAT(center->pending_identifiers(), ElementsAre("morvessa:immediate:5", old_reminder));
    EXPECT_THAT(identifiers(added_with_prefix("morvessa:" + kScope + ":task:")), IsEmpty());
    // The new key brings a fresh snapshot before the two minutes are over, with no empty one in
    // between, since the scope is the same.
    EXPECT_EQ(snapshots.size(), 2u);
    EXPECT_TRUE(snapshots.back().has_value());
    EXPECT_EQ(server.requests().back().authorization, "Bearer another-key");

    // Another installation key: the old scope's requests go and the widget is emptied
    // before the new scope's first pass.
    serve_agenda(json::array(), json::array(), json::array());
    slot->set(config("ffff0000"));
    next_cycle(loop);
    EXPECT_THAT(center->pending_identifiers(), ElementsAre("morvessa:immediate:5"));
    // Two snapshots came from the old scope. The third is the empty one that clears the widget,
    // and the fourth belongs to the new scope.
    ASSERT_EQ(snapshots.size(), 4u);
    EXPECT_EQ(snapshots[2], std::nullopt);
    EXPECT_TRUE(snapshots[3].has_value());
    EXPECT_TRUE(fs::exists(*marks_file("ffff0000")));

    // Sign-out: withdrawn and emptied again, then nothing more is asked of the server.
    serve_agenda(json::array(), json::array(),
                 {{{"id", "r9"}, {"remind_at", iso(kStart + 9000)}, {"title", "Новый"}}});
    // 301 seconds is past the five minutes a complete agenda pass waits, so r9 gets scheduled and
    // sign-out has something to withdraw.
    next_cycle(loop, 301);
    ASSERT_EQ(center->pending_identifiers().size(), 2u);
    slot->set(std::nullopt);
    server.take_routes();
    next_cycle(loop);
    EXPECT_THAT(center->pending_identifiers(), ElementsAre("morvessa:immediate:5"));
    EXPECT_EQ(snapshots.back(), std::nullopt);
    // 400 seconds exceeds both the agenda and the widget interval, so the silence comes from the
    // sign-out and not from waiting.
    next_cycle(loop, 400);
    EXPECT_THAT(server.take_routes(), IsEmpty());
}

// The answers are wrong in shape, type or syntax. None may throw out of the cycle, add a notice or
// write a snapshot, and the worker must still handle sound answers afterwards.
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
        // A step of 301 seconds passes the agenda and widget intervals, so the routes of the new
        // round are really asked.
        next_cycle(loop, 301);
        EXPECT_THAT(center->take_added(), IsEmpty());
    }
    // An unread count of -1, a cut-off object and an array in place of an object all leave the
    // widget without a snapshot.
    EXPECT_THAT(snapshots, IsEmpty());

    // Then sound answers, one of them with a very long list.
    mail.serve(server);
    // The thirty-per-cycle limit has to hold however long the list is, so 19970 ids remain after
    // this cycle.
    for (int i = 0; i < 20000; ++i)
        mail.waiting.push_back("m" + std::to_string(i));
    serve_agenda(json::array(), json::array(),
                 {{{"id", "r1"}, {"remind_at", iso(kStart + 5000)}, {"title", "Позвонить"}}});
    server.on("GET /api/dashboard",
              json{{"events", json::array()}, {"mail", {{"unread", 1}}}, {"urgent", json::array()}}
                  .dump());
    next_cycle(loop, 301);
    auto added = identifiers(center->take_added());
    // Thirty mail notices and one reminder. Mail is handled before the agenda, which puts m0 first
    // and the reminder last.
    ASSERT_EQ(added.size(), 31u);
    EXPECT_EQ(added.front(), "morvessa:" + kScope + ":mail:m0");
    EXPECT_EQ(added.back(),
              "morvessa:" + kScope + ":reminder:reminder:r1:" + std::to_string(kStart + 5000));
    EXPECT_EQ(mail.waiting.size(), 20000u - 30u);
    EXPECT_EQ(snapshots.size(), 1u);
}

// The refused acknowledgement and the overdue task give the worker something to store in both
// parts of the marks, so the search runs over a file with content.
TEST_F(WorkerTest, TheAccessKeyNeverReachesTheDisk) {
    mail.waiting = {"m1"};
    mail.accept_ack = false;
    serve_agenda(json::array(), {{{"id", "t1"}, {"due_at", iso(kStart - 60)}, {"title", "Срок"}}},
                 json::array());
    WorkerLoop loop(slot, environment());
    loop.cycle();
    next_cycle(loop, 301);
    int files = 0;
    // The walk covers the whole scratch directory, so a key written to some other file there would
    // be found as well.
    for (const auto& entry : fs::recursive_directory_iterator(dir)) {
        if (!entry.is_regular_file())
            continue;
        ++files;
        auto text = platform::read_file(entry.path());
        ASSERT_TRUE(text.ok());
        EXPECT_EQ(text->find(kToken), std::string::npos) << entry.path();
    }
    // Without this check the test would pass on an empty directory, where no text was searched.
    EXPECT_GE(files, 1);
}

TEST_F(WorkerTest, PauseEndsEarlyOnlyWhenTheSlotChanges) {
    WorkerLoop loop(slot, environment());
    loop.cycle();
    loop.pause();
    // A full pause is cut into short sleeps, 30 of them for 60 seconds or two seconds apiece, so
    // that a changed slot is noticed soon.
    EXPECT_EQ(sleeps, 30);
    EXPECT_EQ(clock.load(), kStart + 60);

    sleeps = 0;
    during_sleep = [this](int step) {
        // An equal configuration arrives during the first sleep and must not end the pause. The
        // different key set during the third does, which gives three sleeps in place of thirty.
        if (step == 3)
            slot->set(config(kScope, "changed"));
        if (step == 1)
            slot->set(config());
    };
    loop.pause();
    EXPECT_EQ(sleeps, 3);
}

} // namespace
} // namespace morvessa::notifications::bench
