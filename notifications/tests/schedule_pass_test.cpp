// Meeting, task and reminder notices: catch-up, scheduling ahead and withdrawal.

#include "notifications/tests/worker_bench.h"

namespace morvessa::notifications::bench {
namespace {

// Five overdue tasks share one notice, which names three titles and counts the rest: 5 - 3 = 2.
// The finished task is neither announced nor marked, so five marks are stored.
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
    // The key joins kind, id and due second, and the value repeats the due second. A task moved to
    // another time therefore gets a new key and can be announced again.
    EXPECT_EQ(seen["task:Отчёт:" + std::to_string(kStart - 3600)], kStart - 3600);

    // Announced once: the next pass adds nothing for them; a new overdue task comes alone.
    next_cycle(loop, 301);
    EXPECT_THAT(added_with_prefix(prefix), IsEmpty());
    // This task has no status, which does not stop it from being announced. It is due at the
    // starting moment, so it is already overdue when the next pass runs.
    tasks.push_back({{"id", "new"}, {"due_at", iso(kStart)}, {"title", "Новая"}});
    serve_agenda(json::array(), tasks, json::array());
    next_cycle(loop, 301);
    added = added_with_prefix(prefix);
    ASSERT_EQ(added.size(), 1u);
    EXPECT_EQ(added[0].identifier, prefix + "recovery");
    // A single item gets the title for its own kind and its name as the body, though the
    // identifier is the same as for a combined notice.
    EXPECT_EQ(added[0].title, "Задача просрочена");
    EXPECT_EQ(added[0].body, "Новая");
}

// Marks older than their lifetime are forgotten at every save; an item that old must not
// come back as a catch-up notice at every pass.
TEST_F(WorkerTest, ItemsOverdueLongerThanMarksAreKeptAreNotRepeatedEveryPass) {
    // "ancient" lies a day beyond the lifetime of marks and the reminder a minute beyond it, so no
    // mark could keep them quiet. "old" is a day inside the limit, so its mark outlives all three
    // passes.
    serve_agenda(
        json::array(),
        {{{"id", "ancient"}, {"due_at", iso(kStart - kSeenLifetime - 86400)}, {"title", "Древняя"}},
         {{"id", "old"}, {"due_at", iso(kStart - kSeenLifetime + 86400)}, {"title", "Старая"}}},
        {{{"id", "r"}, {"remind_at", iso(kStart - kSeenLifetime - 60)}, {"title", "Давно"}}});
    WorkerLoop loop(slot, environment());
    loop.cycle();
    next_cycle(loop, 301);
    next_cycle(loop, 301);

    auto added = added_with_prefix("morvessa:" + kScope + ":");
    // One notice after three passes shows both that the two oldest items are left out and that
    // "old" is not repeated.
    ASSERT_EQ(added.size(), 1u) << added.back().body;
    EXPECT_EQ(added[0].identifier, "morvessa:" + kScope + ":task:recovery");
    EXPECT_EQ(added[0].title, "Задача просрочена");
    EXPECT_EQ(added[0].body, "Старая");
}

// Notice is given 900 seconds before the start. "soon" begins in 600 seconds, so its moment has
// passed but the meeting has not, and it is caught up at once. The all-day entry and the meeting
// that has already begun give no notice.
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
    // A notice scheduled ahead carries the meeting's start in its identifier, not the moment it is
    // shown.
    EXPECT_EQ(added[1].identifier, prefix + "meeting:later:" + std::to_string(kStart + 7200));
    EXPECT_EQ(added[1].body, "Педсовет");
    // 7200 seconds until the start less 900 ahead gives 6300.
    EXPECT_EQ(added[1].delay, 6300.0);
    // The flag is collected over all requests, because the calendar call is one among several and
    // its position does not matter here.
    bool asked_for_today = false;
    for (const auto& request : server.requests())
        asked_for_today |= request.path == "/api/calendar/events?start=2025-06-15&days=31";
    EXPECT_TRUE(asked_for_today);
}

TEST_F(WorkerTest, TwentyFutureNoticesAtATimeAndVanishedOnesWithdrawn) {
    // The list runs from the latest reminder to the earliest, so taking the first twenty as listed
    // would pick the wrong ones. An argument of 0 matches no number and leaves all 25 in.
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
    // This one has the same form but another scope, so it shows that withdrawal looks at the scope
    // and not just at the kind.
    ASSERT_TRUE(add("morvessa:ffff0000:reminder:reminder:x:1", "Другой", "", 50000.0).ok());
    WorkerLoop loop(slot, environment());
    loop.cycle();

    std::vector<int> first_twenty;
    for (int i = 1; i <= 20; ++i)
        first_twenty.push_back(i);
    auto added = added_with_prefix("morvessa:" + kScope + ":reminder:");
    // The nearest twenty are added in order of time, which leaves r21 to r25 for a later pass.
    EXPECT_THAT(identifiers(added), ElementsAreArray(pending_reminders(first_twenty)));
    EXPECT_EQ(added[0].title, "Напоминание");
    EXPECT_EQ(added[0].body, "Напоминание 1");
    EXPECT_EQ(added[0].delay, 1000.0);

    // Five reminders were delivered meanwhile and r10 was deleted on the server.
    serve_agenda(json::array(), json::array(), reminders_without(10));
    // After 5500 seconds r1 to r5, due at 1000 to 5000, have passed, while r6 at 6000 is still
    // ahead.
    next_cycle(loop, 5500);
    // Five delivered reminders and the deleted r10 free six places. The remaining r21 to r25 fill
    // five of them, so nineteen are pending.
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

// A start that cannot be read makes the pass incomplete, so it is repeated at the next cycle
// without the five-minute wait. Tasks and reminders are still asked in the same pass.
TEST_F(WorkerTest, UnreadableMeetingStartRetriesThePassEveryCycle) {
    server.on(
        "GET /api/calendar/events",
        json{{"ok", true}, {"events", {{{"uid", "a"}, {"start", "завтра в 10"}, {"summary", "?"}}}}}
            .dump());
    WorkerLoop loop(slot, environment());
    loop.cycle();
    // Keeps the agenda routes alone, since mail and the dashboard follow intervals of their own.
    // Taking the routes also clears the record, so each call covers the cycles since the last one.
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

    // The pass before this was incomplete, so the corrected start is picked up at the very next
    // cycle and the meeting is scheduled once.
    serve_agenda({{{"uid", "a"}, {"start", iso(kStart + 7200)}, {"summary", "Педсовет"}}},
                 json::array(), json::array());
    next_cycle(loop);
    EXPECT_EQ(agenda_routes().size(), 3u);
    EXPECT_EQ(added_with_prefix("morvessa:" + kScope + ":meeting:meeting:a:").size(), 1u);
    // A complete pass waits five minutes.
    next_cycle(loop);
    EXPECT_THAT(agenda_routes(), IsEmpty());
    // The step just taken and these 240 seconds together reach the five minutes since the complete
    // pass.
    next_cycle(loop, 240);
    EXPECT_EQ(agenda_routes().size(), 3u);
}

} // namespace
} // namespace morvessa::notifications::bench
