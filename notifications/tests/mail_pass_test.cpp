// New mail: announcement, acknowledgement and what survives a restart.

#include "notifications/tests/worker_bench.h"

namespace morvessa::notifications::bench {
namespace {

// Forty-five ids against a limit of thirty per cycle: the first cycle takes m1 to m30 and leaves
// fifteen waiting, and the second takes m31 to m45.
TEST_F(WorkerTest, MailIsAnnouncedThirtyPerCycleAndAcknowledged) {
    for (int i = 1; i <= 45; ++i)
        mail.waiting.push_back("m" + std::to_string(i));
    // The details cover the fallbacks. m2 has no fields, so it gets the default title and body,
    // and the empty strings of m3 count as absent, which leaves the subject alone as its body. The
    // numeric id 4 does not match "m4", and the second entry for m1 loses to the first.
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
    // The server accepted the acknowledgement, so no id has to be kept for a later attempt.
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
    // The centre turns m3 down, so it must stay unacknowledged and come back in a later cycle.
    center->refused = {"morvessa:" + kScope + ":mail:m3"};
    {
        WorkerLoop loop(slot, environment());
        loop.cycle();
    }
    const std::string prefix = "morvessa:" + kScope + ":mail:";
    EXPECT_THAT(identifiers(added_with_prefix(prefix)), ElementsAre(prefix + "m1", prefix + "m2"));
    // Ids accepted by the centre are stored while the server refuses their acknowledgement. m3 is
    // absent, since storing it would confirm a message that was not announced.
    EXPECT_THAT(marks_on_disk().mail_ack, ElementsAre("m1", "m2"));
    server.take_routes();

    // The program starts again: the stored ids are confirmed before any mail is fetched.
    WorkerLoop restarted(slot, environment());
    restarted.cycle();
    // The failed acknowledgement holds back the mail fetch, because the server would still list m1
    // and m2 and they would be announced again. The agenda and the dashboard are asked all the
    // same.
    EXPECT_THAT(server.take_routes(),
                ElementsAre("POST /api/notifications/mail/ack", "GET /api/calendar/events",
                            "GET /api/tasks", "GET /api/reminders", "GET /api/dashboard"));
    EXPECT_THAT(added_with_prefix(prefix), IsEmpty());

    mail.accept_ack = true;
    center->refused.clear();
    next_cycle(restarted);
    auto routes = server.take_routes();
    ASSERT_GE(routes.size(), 3u);
    // The first POST confirms the stored m1 and m2, so the fetch returns m3 alone, and the second
    // POST confirms that one.
    EXPECT_THAT(std::vector(routes.begin(), routes.begin() + 3),
                ElementsAre("POST /api/notifications/mail/ack", "GET /api/notifications/mail",
                            "POST /api/notifications/mail/ack"));
    // Only the message the centre refused earlier is announced now.
    EXPECT_THAT(identifiers(added_with_prefix(prefix)), ElementsAre(prefix + "m3"));
    EXPECT_THAT(mail.waiting, IsEmpty());
    EXPECT_THAT(marks_on_disk().mail_ack, IsEmpty());
}

} // namespace
} // namespace morvessa::notifications::bench
