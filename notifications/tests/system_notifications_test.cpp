/*
 * Tests the notification functions, which turn a centre's callbacks into blocking calls that
 * return a result or an error text. The fixture puts a ScriptedCenter into the process-wide slot
 * before a test and clears it afterwards, so the free functions reach the centre that the test
 * controls. The tests cover refused, lost and late answers, the lower limit for delays, the choice
 * of stale requests and the handling of clicks.
 */
#include "notifications/system_notifications.h"
#include "notifications/tests/scripted_center.h"
#include "platform/tests/fake_app.h"

#include <chrono>
#include <cmath>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace morvessa::notifications {
namespace {

using platform::NotificationPermission;
using testing::ScriptedCenter;

class SystemNotificationsTest : public ::testing::Test {
protected:
    void SetUp() override { use_notification_center(center); }
    void TearDown() override { use_notification_center(nullptr); }

    // Shared with the functions under test, so the test can still read what was recorded after
    // handing the centre over.
    std::shared_ptr<ScriptedCenter> center = std::make_shared<ScriptedCenter>();
};

TEST_F(SystemNotificationsTest, AddRaisesShortAndInvalidDelaysToOneSecond) {
    // NaN needs its own case because every ordered comparison with it is false, so a limit written
    // as "delay < 1" would let it through. 900.25 shows that longer delays keep their fraction.
    const std::vector<std::pair<double, double>> cases = {
        {0.0, 1.0}, {-5.0, 1.0}, {std::nan(""), 1.0}, {0.5, 1.0}, {1.0, 1.0}, {900.25, 900.25},
    };
    for (auto [given, expected] : cases)
        ASSERT_TRUE(add("morvessa:immediate:1", "Заголовок", "Текст", given).ok());
    // Six calls with the same identifier leave six records, since the scripted centre does not
    // merge them. The assertion also protects the indexing below.
    ASSERT_EQ(center->added.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(center->added[i].delay, cases[i].second) << "case " << i;
        EXPECT_EQ(center->added[i].identifier, "morvessa:immediate:1");
        EXPECT_EQ(center->added[i].title, "Заголовок");
        EXPECT_EQ(center->added[i].body, "Текст");
    }
}

TEST_F(SystemNotificationsTest, RefusalsAndLostAnswersGiveEachOperationsText) {
    center->granted = false;
    center->accept = false;
    EXPECT_EQ(authorize().error(), "Уведомления не разрешены или система не ответила");
    EXPECT_EQ(add("x", "t", "b", 1).error(), "Система не подтвердила уведомление");

    // A centre that drops its callback ends the wait at once instead of at the deadline.
    center->mode = ScriptedCenter::Answer::Drop;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(authorize().error(), "Уведомления не разрешены или система не ответила");
    EXPECT_EQ(add("x", "t", "b", 1).error(), "Система не подтвердила уведомление");
    EXPECT_EQ(permission().error(), "Система не ответила");
    EXPECT_EQ(remove_stale("morvessa:", {}).error(), "Не удалось проверить расписание");
    // Four lost answers together stay under a second, while a single wait for the deadline takes
    // about ten.
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(1));
    // Without the list of pending requests remove_stale() cannot tell which are stale, so it must
    // withdraw nothing.
    EXPECT_TRUE(center->withdrawn.empty());

    // With no centre at all the caller gets the same texts as for a lost answer.
    use_notification_center(nullptr);
    EXPECT_EQ(authorize().error(), "Уведомления не разрешены или система не ответила");
    EXPECT_EQ(permission().error(), "Система не ответила");
}

TEST_F(SystemNotificationsTest, AnswerAfterTheDeadlineIsDropped) {
    // Hold keeps the callback alive, so the wait cannot end early and this test really takes about
    // ten seconds.
    center->mode = ScriptedCenter::Answer::Hold;
    auto started = std::chrono::steady_clock::now();
    EXPECT_EQ(add("x", "t", "b", 1).error(), "Система не подтвердила уведомление");
    auto waited = std::chrono::steady_clock::now() - started;
    // The lower bound leaves 100 ms of slack below ten seconds, the upper one two seconds for a
    // busy machine.
    EXPECT_GE(waited, std::chrono::milliseconds(9900));
    EXPECT_LT(waited, std::chrono::seconds(12));
    // Calling an empty std::function would throw, so the test first makes sure that a callback was
    // held.
    ASSERT_TRUE(center->held);
    // The add() call returned long ago, so whatever the callback writes to must not live on that
    // call's stack.
    center->held(); // nobody listens any more; nothing happens
}

TEST_F(SystemNotificationsTest, PermissionReportsTheCentresState) {
    for (auto state : {NotificationPermission::NotDetermined, NotificationPermission::Denied,
                       NotificationPermission::Authorized}) {
        center->state = state;
        auto answer = permission();
        // NotDetermined and Denied are successful answers too; only a missing reply is an error.
        ASSERT_TRUE(answer.ok());
        EXPECT_EQ(*answer, state);
    }
}

TEST_F(SystemNotificationsTest, RemoveStaleWithdrawsOnlyUnkeptRequestsOfThePrefix) {
    // With t1 kept, t10 must still go: kept identifiers are compared whole, not as prefixes. The
    // meeting, immediate and cd34 entries lie outside the prefix and stay.
    center->listed = {
        "morvessa:ab12:task:t1",       "morvessa:ab12:task:t2", "morvessa:ab12:task:t10",
        "morvessa:ab12:meeting:m1",    "morvessa:immediate:42", "morvessa:cd34:task:t1",
        "morvessa:ab12:task:recovery",
    };
    ASSERT_TRUE(remove_stale("morvessa:ab12:task:", {"morvessa:ab12:task:t1"}).ok());
    // The stale requests go out in one call, in the order in which they were listed.
    ASSERT_EQ(center->withdrawn.size(), 1u);
    EXPECT_EQ(center->withdrawn[0],
              (std::vector<std::string>{"morvessa:ab12:task:t2", "morvessa:ab12:task:t10",
                                        "morvessa:ab12:task:recovery"}));

    // Nothing pending still succeeds, withdrawing nothing.
    center->listed.clear();
    ASSERT_TRUE(remove_stale("morvessa:ab12:", {}).ok());
    // The centre is called even with an empty list, so the count rises to two.
    ASSERT_EQ(center->withdrawn.size(), 2u);
    EXPECT_TRUE(center->withdrawn[1].empty());
}

// The click handler depends on process-wide slots that are set once, so their whole life
// is one test.
TEST_F(SystemNotificationsTest, ClickShowsTheMainWindowOnceTheHandleIsStored) {
    testing::FakeApp app;
    app.window = true;
    // Registers the click handler with the current centre, which keeps it in respond.
    install_delegate();
    ASSERT_TRUE(center->respond);

    center->respond("morvessa:immediate:1", "default");
    EXPECT_EQ(app.shown_count(), 0) << "no handle stored yet";

    store_app(app);
    testing::FakeApp other;
    store_app(other); // the first handle stays

    center->respond("morvessa:immediate:1", "default");
    EXPECT_EQ(app.shown_count(), 1);
    EXPECT_TRUE(app.unminimized);
    EXPECT_EQ(other.shown_count(), 0);

    center->respond("morvessa:immediate:1", "dismiss");
    center->respond("morvessa:immediate:1", "reply");
    EXPECT_EQ(app.shown_count(), 1) << "only the default action shows the window";

    // Without a main window the click is ignored and the count stays at one.
    app.window = false;
    center->respond("morvessa:immediate:1", "default");
    EXPECT_EQ(app.shown_count(), 1);

    // A centre installed after the delegate gets the same handler.
    auto later = std::make_shared<ScriptedCenter>();
    use_notification_center(later);
    ASSERT_TRUE(later->respond);
    app.window = true;
    later->respond("morvessa:x:mail:7", "default");
    EXPECT_EQ(app.shown_count(), 2);
}

} // namespace
} // namespace morvessa::notifications
